#pragma once
// A client logged on as admin with every message box read and answered,
// working on the first NE it holds: the simulated NE's in direct control
// (with rows of the test's own), or the sample network's first in server
// mode.

#include <cstdint>
#include <string>

#include "tests/app/ClientFixture.h"

namespace ovram::test {

class OneNeFixture : public ClientFixture {
public:
    void LogOnDirect(const std::string& rows = {})
    {
        router.AcceptMessages();
        LogInDirect(rows);
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = Client().FirstNe()->neId;
    }
    void LogOnServer()
    {
        router.AcceptMessages();
        LogInServer();
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = Client().FirstNe()->neId;
    }

    std::uint32_t neId = 0;
};

} // namespace ovram::test
