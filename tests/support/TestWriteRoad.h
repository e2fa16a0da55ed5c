#pragma once
// The tests' own road to a change: a test that sets up its peer, or checks
// a driver's change exchange itself, takes its pass here instead of from
// the window kit's write gate (comm/WritePass.h). Only tests include this
// folder; the program's code cannot reach it.
//
//     std::vector<UserDataRecord> echo;
//     ASSERT_EQ(comm::Modify(test::Pass(), driver, kTableUsers, user, echo), 0);

#include "comm/WritePass.h"

namespace ovram::comm {

struct TestWriteRoad {
    static WritePass Pass() { return WritePass(); }
};

} // namespace ovram::comm

namespace ovram::test {

// A pass for one change of a test.
inline comm::WritePass Pass() { return comm::TestWriteRoad::Pass(); }

} // namespace ovram::test
