#pragma once
// The running client for the line test dialogs: its progress boxes run on
// a clock that moves ten seconds a tick, so every tick polls the NE.

#include "tests/app/ClientFixture.h"
#include "xdsl/LoopTestProgressDlgs.h"

namespace ovram::test {

class LoopTestClient : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        SetLoopTestClock([this] {
            DayMsTime now = GetDayMsNow();
            (void)DayMsAdd(&now, ++ticks_ * looptest::kPollPeriodMs);
            return now;
        });
    }
    void TearDown() override
    {
        SetLoopTestClock({});
        ClientFixture::TearDown();
    }

private:
    int ticks_ = 0;
};

} // namespace ovram::test
