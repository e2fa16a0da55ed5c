// The FTP client against a real FTP server on the loopback: every size and
// chunk size both ways in both data modes, byte for byte, and the server's
// faults (refused login, missing names, 451 after an upload, a data
// connection cut mid-file, replies and data in tiny segments).

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <tuple>

#include "platform/FtpClient.h"
#include "tests/platform/FtpPeer.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {
namespace {

using ftp::FtpDataMode;
using ftp::FtpFileAccess;
using ftp::FtpOptions;
using ftp::FtpSession;

// The three timeouts are set explicitly, so a stalled peer fails the test within seconds whatever
// the defaults are. The struct is returned by value, so a test can shorten one field on its own
// copy, as the greeting tests do with replyTimeoutMs.
FtpOptions Options(FtpDataMode mode)
{
    FtpOptions o;
    o.mode = mode;
    o.connectTimeoutMs = 5000;
    o.replyTimeoutMs = 10000;
    o.dataTimeoutMs = 10000;
    return o;
}

// One server per fault, each over its own folder, started once for the suite.
struct Peers {
    // The folders are declared before the servers because members are destroyed in reverse order:
    // each FtpPeer goes first, while the folder it serves still exists.
    TempDir plainDir, tinyDir, failDir, cutDir;
    FtpPeer plain, tiny, failAfterStor, cut;
};
// The two parameterised suites derive from FtpClientTest, and gtest runs SetUpTestSuite once for
// each suite. A suite thus gets a fresh Peers, but the tests inside one suite share its servers
// and folders, so files left by one test are visible to the next.
Peers* g_peers = nullptr;

class FtpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_peers = new Peers;
        ASSERT_TRUE(g_peers->plain.Start(g_peers->plainDir.Path()));
        ASSERT_TRUE(g_peers->tiny.Start(g_peers->tinyDir.Path(), "tiny"));
        ASSERT_TRUE(g_peers->failAfterStor.Start(g_peers->failDir.Path(), "fail-after-stor"));
        // The last argument is cutAfter: this server breaks a data connection after 5000 bytes, so
        // a test needs a larger file to meet the fault.
        ASSERT_TRUE(g_peers->cut.Start(g_peers->cutDir.Path(), "cut", 5000));
    }
    static void TearDownTestSuite()
    {
        delete g_peers;
        g_peers = nullptr;
    }

    static bool Login(FtpSession& s, const FtpPeer& peer)
    {
        return s.Connect("127.0.0.1", FtpPeer::kUser, FtpPeer::kPassword, static_cast<std::uint16_t>(peer.Port()));
    }

    // Uploads data in chunks of chunk bytes; the outcome of the close.
    static bool Upload(FtpSession& s, const std::string& name, const std::string& data, std::size_t chunk)
    {
        // False can come from the open, from a write or from the close, and the session's
        // ErrorText then tells which. The result of CloseFile has to be passed on, because a
        // server's refusal of the finished upload only shows there.
        if (!s.OpenFile(name, FtpFileAccess::Write))
            return false;
        // The last piece is cut to what is left: 5000 bytes in chunks of 1400 go out as 1400,
        // 1400, 1400 and 800. With no data the loop does not run, and open followed by close must
        // still leave an empty file on the server.
        for (std::size_t at = 0; at < data.size(); at += chunk)
            if (!s.Write(data.data() + at, std::min(chunk, data.size() - at)))
                return false;
        return s.CloseFile();
    }

    // Downloads in reads of chunk bytes; a short read must be the last one.
    static bool Download(FtpSession& s, const std::string& name, std::size_t chunk, std::string& out)
    {
        out.clear();
        if (!s.OpenFile(name, FtpFileAccess::Read))
            return false;
        std::string buffer(chunk, '\0');
        for (;;) {
            // Read answers with a byte count, or a negative number on failure. A count below chunk
            // is taken as the end, so a client that handed out partial reads in mid-file would
            // make this helper stop early and return too little data.
            long n = s.Read(buffer.data(), chunk);
            if (n < 0)
                return false;
            // The bytes are appended before the end is tested, or the short tail would be lost. A
            // file of seven 64-byte chunks gives seven full reads and then an eighth of 0, which
            // appends nothing and ends the loop.
            out.append(buffer.data(), static_cast<std::size_t>(n));
            if (static_cast<std::size_t>(n) < chunk) {
                // Past the end every further read is empty.
                EXPECT_EQ(s.Read(buffer.data(), chunk), 0);
                return s.CloseFile();
            }
        }
    }
};

// ---------------------------------------------------------------------------
// The case table: direction x size x chunk size x data mode.

enum class Way { Upload, Download };

// Sizes around the chunk: empty, one byte, one chunk, n chunks, n chunks and
// one byte, a multiple of 2048 and 1 MiB.
struct SizeRule {
    const char* name;
    // A function instead of a number, since some sizes depend on the chunk the case is paired
    // with: seven_chunks_and_one is 449 bytes for a chunk of 64 and 10501 for 1500.
    std::size_t (*size)(std::size_t chunk);
};
// The test parameters hold indexes into this table, and the Range(0, 7) of the instantiation must
// match its length: a row added here is not run until that bound grows with it.
const SizeRule kSizes[] = {
    {"empty", [](std::size_t) -> std::size_t { return 0; }},
    {"one_byte", [](std::size_t) -> std::size_t { return 1; }},
    {"one_chunk", [](std::size_t c) { return c; }},
    {"seven_chunks", [](std::size_t c) { return 7 * c; }},
    {"seven_chunks_and_one", [](std::size_t c) { return 7 * c + 1; }},
    {"multiple_of_2048", [](std::size_t) -> std::size_t { return 3 * 2048; }},
    {"one_mebibyte", [](std::size_t) -> std::size_t { return 1024 * 1024; }},
};

class FtpTransferTable
    : public FtpClientTest,
      public ::testing::WithParamInterface<std::tuple<Way, int /*size rule*/, std::size_t, FtpDataMode>> {};

TEST_P(FtpTransferTable, ArrivesByteForByte)
{
    auto [way, rule, chunk, mode] = GetParam();
    const std::size_t size = kSizes[rule].size(chunk);
    const std::string data = TransferPattern(size);
    // All cases of the suite write into the folder of one server, so direction, size rule, chunk
    // and mode all go into the name, as in up_one_chunk_64_a.bin. Without one of them a case could
    // find the file of another and pass on its bytes.
    const std::string name = std::string(way == Way::Upload ? "up_" : "down_") + kSizes[rule].name + "_" +
                             std::to_string(chunk) + (mode == FtpDataMode::Active ? "_a" : "_p") + ".bin";
    // The far side of each transfer is reached through the disk and not through the client. An
    // upload is read back here and a download is laid down here, so an error that the client makes
    // alike in both directions cannot cancel itself out.
    const std::string serverPath = g_peers->plainDir.File(name);

    FtpSession s(Options(mode));
    ASSERT_TRUE(Login(s, g_peers->plain)) << s.ErrorText();
    if (way == Way::Upload) {
        ASSERT_TRUE(Upload(s, name, data, chunk)) << s.ErrorText();
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both strings, which can be a
        // mebibyte of binary data each; the message gives the size instead.
        EXPECT_TRUE(ReadFile(serverPath) == data) << "upload of " << size << " bytes differs";
        EXPECT_EQ(std::filesystem::file_size(serverPath), size);
    } else {
        WriteFile(serverPath, data);
        std::string got;
        ASSERT_TRUE(Download(s, name, chunk, got)) << s.ErrorText();
        EXPECT_TRUE(got == data) << "download of " << size << " bytes gave " << got.size();
    }
    s.CloseConnection();
    EXPECT_FALSE(s.IsConnected());
}

// gtest wants names that are unique within the suite and made of letters, digits and underscores,
// which is why the names in kSizes are written that way. A result looks like
// upload_one_chunk_64_active.
std::string CaseName(const ::testing::TestParamInfo<FtpTransferTable::ParamType>& info)
{
    const Way way = std::get<0>(info.param);
    const std::size_t chunk = std::get<2>(info.param);
    return std::string(way == Way::Upload ? "upload_" : "download_") + kSizes[std::get<1>(info.param)].name + "_" +
           std::to_string(chunk) + (std::get<3>(info.param) == FtpDataMode::Active ? "_active" : "_passive");
}

// Two directions, seven size rules, three chunk sizes and two modes make 84 cases. Range leaves
// out its upper bound, so the indexes run from 0 to 6.
INSTANTIATE_TEST_SUITE_P(SizesChunksModes, FtpTransferTable,
                         ::testing::Combine(::testing::Values(Way::Upload, Way::Download), ::testing::Range(0, 7),
                                            ::testing::Values(std::size_t{64}, std::size_t{1400}, std::size_t{1500}),
                                            ::testing::Values(FtpDataMode::Active, FtpDataMode::Passive)),
                         CaseName);

// ---------------------------------------------------------------------------
// Refusals and faults, in both data modes.

class FtpFaults : public FtpClientTest, public ::testing::WithParamInterface<FtpDataMode> {};

TEST_P(FtpFaults, WrongPasswordGivesTheServersText)
{
    FtpSession s(Options(GetParam()));
    EXPECT_FALSE(s.Connect("127.0.0.1", FtpPeer::kUser, "not-the-password",
                           static_cast<std::uint16_t>(g_peers->plain.Port())));
    // rfind with start position 0 can only match at the very beginning, so this checks that the
    // text starts with the server's reply code and not merely that the code occurs somewhere.
    EXPECT_EQ(s.ErrorText().rfind("530", 0), 0u) << s.ErrorText();
    EXPECT_FALSE(s.IsConnected());
}

TEST_P(FtpFaults, MissingDirectoryOrFileFailsWithTheServersText)
{
    FtpSession s(Options(GetParam()));
    ASSERT_TRUE(Login(s, g_peers->plain)) << s.ErrorText();
    EXPECT_FALSE(s.ChangeDirectory("no-such-dir:"));
    EXPECT_EQ(s.ErrorText().rfind("550", 0), 0u) << s.ErrorText();
    EXPECT_FALSE(s.OpenFile("no-such-file.cfg", FtpFileAccess::Read));
    EXPECT_EQ(s.ErrorText().rfind("550", 0), 0u) << s.ErrorText();
    // The session stays usable after a refusal.
    std::filesystem::create_directory(g_peers->plainDir.File("cfg:"));
    // Both data modes run this test over the same folder. The second run finds the directory
    // already made, which create_directory does not treat as an error.
    WriteFile(g_peers->plainDir.File("cfg:/default.cfg"), "x=1\r\n");
    EXPECT_TRUE(s.ChangeDirectory("cfg:")) << s.ErrorText();
    std::string got;
    EXPECT_TRUE(Download(s, "default.cfg", 64, got)) << s.ErrorText();
    EXPECT_EQ(got, "x=1\r\n");
}

TEST_P(FtpFaults, UploadAnswered451OnCloseIsAFailure)
{
    FtpSession s(Options(GetParam()));
    ASSERT_TRUE(Login(s, g_peers->failAfterStor)) << s.ErrorText();
    // The 5000 bytes themselves are accepted; the refusal is in the reply that follows the data.
    // The check for 451 below makes sure the failure is that reply and not a broken transfer.
    EXPECT_FALSE(Upload(s, "kept-not.bin", TransferPattern(5000), 1400));
    EXPECT_EQ(s.ErrorText().rfind("451", 0), 0u) << s.ErrorText();
}

TEST_P(FtpFaults, DownloadCutMidFileIsAFailureNotAnEnd)
{
    // The server stops after 5000 of 20000 bytes: the first short read must
    // not pass for the end of the file.
    WriteFile(g_peers->cutDir.File("big.bin"), TransferPattern(20000));
    FtpSession s(Options(GetParam()));
    ASSERT_TRUE(Login(s, g_peers->cut)) << s.ErrorText();
    std::string got;
    // With reads of 1400, three are filled from the 5000 bytes and the fourth has only 800 to
    // take. Download fails if that read is negative or if CloseFile refuses; the test does not fix
    // which, nor how many bytes arrive first.
    EXPECT_FALSE(Download(s, "big.bin", 1400, got));
    EXPECT_FALSE(s.ErrorText().empty());
    EXPECT_LT(got.size(), 20000u);
}

TEST_P(FtpFaults, UploadCutMidFileIsAFailure)
{
    FtpSession s(Options(GetParam()));
    ASSERT_TRUE(Login(s, g_peers->cut)) << s.ErrorText();
    // The data is far larger than the 5000 bytes the server takes, about 286 writes. Socket
    // buffers may swallow several writes after the cut, so the failure may surface in a later
    // Write or only in CloseFile, and Upload reports either.
    EXPECT_FALSE(Upload(s, "cut-upload.bin", TransferPattern(400000), 1400));
    EXPECT_FALSE(s.ErrorText().empty());
}

TEST_P(FtpFaults, TinySegmentsStillFillEveryRead)
{
    // 4217 bytes mean three full reads and one of 17. Download stops at the first short read, so a
    // Read that returned just what one small segment brought would end it early and fail the
    // comparison.
    const std::string data = TransferPattern(3 * 1400 + 17);
    WriteFile(g_peers->tinyDir.File("tiny.bin"), data);
    FtpSession s(Options(GetParam()));
    ASSERT_TRUE(Login(s, g_peers->tiny)) << s.ErrorText();
    std::string got;
    ASSERT_TRUE(Download(s, "tiny.bin", 1400, got)) << s.ErrorText();
    EXPECT_TRUE(got == data);
    ASSERT_TRUE(Upload(s, "tiny-up.bin", data, 1400)) << s.ErrorText();
    EXPECT_TRUE(ReadFile(g_peers->tinyDir.File("tiny-up.bin")) == data);
}

INSTANTIATE_TEST_SUITE_P(BothModes, FtpFaults, ::testing::Values(FtpDataMode::Active, FtpDataMode::Passive),
                         [](const auto& info) { return info.param == FtpDataMode::Active ? "active" : "passive"; });

// ---------------------------------------------------------------------------
// Names that would smuggle a second command are refused before sending.

TEST_F(FtpClientTest, LineBreaksInNamesAreRefusedBeforeSending)
{
    struct Bad {
        const char* what;
        std::string user, password, directory, file;
    };
    // The strings with a NUL are built with an explicit length, 12 and 10, because the constructor
    // without one stops at the NUL. The bad byte would then be gone and the case would test an
    // ordinary name.
    const Bad bad[] = {
        {"user with CR LF", std::string(FtpPeer::kUser) + "\r\nDELE victim.bin", FtpPeer::kPassword, "", ""},
        {"password with LF", FtpPeer::kUser, std::string(FtpPeer::kPassword) + "\nDELE victim.bin", "", ""},
        {"password with NUL", FtpPeer::kUser, std::string("ftp-secret\0x", 12), "", ""},
        {"directory with CR", FtpPeer::kUser, FtpPeer::kPassword, "cfg:\rDELE victim.bin", ""},
        {"file with LF", FtpPeer::kUser, FtpPeer::kPassword, "", "a.bin\nDELE victim.bin"},
        {"file with NUL", FtpPeer::kUser, FtpPeer::kPassword, "", std::string("a.bin\0DELE", 10)},
    };
    // The file is the witness for all the cases: a DELE that reached the server as a command of
    // its own would remove it, and the read after the loop would fail.
    WriteFile(g_peers->plainDir.File("victim.bin"), "still here");
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        FtpSession s(Options(FtpDataMode::Active));
        bool connected = s.Connect("127.0.0.1", b.user, b.password, static_cast<std::uint16_t>(g_peers->plain.Port()));
        // A case that sets neither directory nor file has its bad byte in the user or password, so
        // Connect itself must refuse. The other cases log in properly first and are refused at the
        // later call.
        if (b.directory.empty() && b.file.empty()) {
            EXPECT_FALSE(connected);
            EXPECT_FALSE(s.IsConnected()) << "no connection is made for a refused name";
            continue;
        }
        ASSERT_TRUE(connected) << s.ErrorText();
        if (!b.directory.empty())
            EXPECT_FALSE(s.ChangeDirectory(b.directory));
        if (!b.file.empty())
            EXPECT_FALSE(s.OpenFile(b.file, FtpFileAccess::Write));
        EXPECT_FALSE(s.ErrorText().empty());
    }
    EXPECT_EQ(ReadFile(g_peers->plainDir.File("victim.bin")), "still here");
}

TEST_F(FtpClientTest, ServerThatNeverAnswersTimesOut)
{
    // A listener that accepts nothing: the handshake completes in the
    // kernel, the greeting never comes.
    SilentListener listener;
    ASSERT_NE(listener.Port(), 0);

    FtpOptions o = Options(FtpDataMode::Active);
    // Only the reply timeout is shortened. The limit of 3 seconds below lies under both the usual
    // reply timeout of 10 and the connect timeout of 5, so passing it shows that the 300 ms were
    // the wait that ended the call.
    o.replyTimeoutMs = 300;
    FtpSession s(o);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.Connect("127.0.0.1", "u", "p", listener.Port()));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_NE(s.ErrorText().find("timed out"), std::string::npos) << s.ErrorText();
}

// A server may greet with preliminary replies ("120 ready in a moment")
// before its "220", each of them multi-line or not; the greeting's reply time
// bounds them all, and a server that only ever says "120" is refused with a
// reason that names it.
TEST_F(FtpClientTest, TheGreetingMayComeAfterPreliminaryReplies)
{
    const struct Case {
        const char* fault;
        bool connects;
        const char* errorHas;
    } cases[] = {
        {"greeting-120", true, ""},
        {"greeting-120-flood", false, "preliminary reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The folder and the server are new for each case, with the folder declared first so that
        // it outlives the server.
        TempDir root;
        FtpPeer peer;
        ASSERT_TRUE(peer.StartHostile(root.Path(), c.fault, 20));
        FtpOptions o = Options(FtpDataMode::Passive);
        // The flood gets only 1500 ms, well inside the 20 seconds for which the server is told to
        // keep it up, so the client has to give up by itself and not because the server stopped.
        o.replyTimeoutMs = c.connects ? static_cast<int>(kFunctionWaitMs) : 1500;
        FtpSession s(o);
        EXPECT_EQ(s.Connect("127.0.0.1", FtpPeer::kUser, FtpPeer::kPassword, static_cast<std::uint16_t>(peer.Port())),
                  c.connects)
            << s.ErrorText();
        EXPECT_NE(s.ErrorText().find(c.errorHas), std::string::npos) << s.ErrorText();
        EXPECT_EQ(s.IsConnected(), c.connects);
    }
}

TEST_F(FtpClientTest, AddressMustBeDottedIpv4AndErrorTextsAreCut)
{
    FtpSession s;
    EXPECT_FALSE(s.Connect("localhost", "u", "p", 21));
    EXPECT_FALSE(s.ErrorText().empty());
    // An address of 300 characters would make a long message if it were quoted whole; the limit
    // must hold for text that comes from the caller too.
    EXPECT_FALSE(s.Connect(std::string(300, '9'), "u", "p", 21));
    EXPECT_LE(s.ErrorText().size(), ftp::kFtpErrorTextMax);
}

} // namespace
} // namespace ovram::test
