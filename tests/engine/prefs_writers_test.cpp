// Several writers on one data folder: runs saving at the same time, and runs killed mid-save.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/prefs.h"
#include "prefs_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

using PrefsWriters = PrefsFolder;

// Both stores load the same state before either saves, so the second one saves from a stale copy.
// Its save has to apply its own changes to what is in the file by then, not write back everything
// it loaded.
TEST_F(PrefsWriters, AnotherRunsChangesToOtherKeysSurviveASave) {
    {
        Prefs start(file);
        start.SetInt("untouched", 1);
        start.SetInt("dropped", 1);
        start.SetInt("same", 0);
        ASSERT_TRUE(start.Save());
    }
    Prefs first(file), second(file);
    first.Load();
    second.Load();

    first.SetInt("mine", 1);
    // The second store still holds "dropped" as 1 from its load and does not touch it; its save
    // must not bring the key back.
    first.DeleteKey("dropped");
    first.SetInt("same", 1);
    ASSERT_TRUE(first.Save());
    second.SetString("yours", "b");
    second.SetInt("same", 2);  // the same key: the later save wins
    ASSERT_TRUE(second.Save());
    // The later writer now holds what the earlier one saved too.
    EXPECT_EQ(second.GetInt("mine"), 1);

    Prefs after(file);
    after.Load();
    EXPECT_EQ(after.Entries(), (std::map<std::string, Prefs::Value>{
                                   {"mine", 1}, {"same", 2}, {"untouched", 1}, {"yours", std::string("b")}}));
}

TEST_F(PrefsWriters, TwoStoresSavingAtOnceBothKeepTheirChanges) {
    constexpr int kRounds = 60;
    auto writer = [&](const std::string& key, bool& allSaved) {
        Prefs p(file);
        p.Load();
        allSaved = true;
        for (int i = 1; i <= kRounds; ++i) {
            p.SetInt(key, i);
            p.SetInt("shared", i);
            // Save stands first so that it still runs after an earlier failure; the other way
            // round, && would skip the remaining saves.
            allSaved = p.Save() && allSaved;
        }
    };
    LogCapture log;
    bool savedA = false, savedB = false;
    // std::thread copies its arguments, so std::ref is needed for the writer to set the flag
    // declared here.
    std::thread a(writer, "a", std::ref(savedA));
    std::thread b(writer, "b", std::ref(savedB));
    a.join();
    b.join();
    EXPECT_TRUE(savedA);
    EXPECT_TRUE(savedB);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();

    Prefs after(file);
    after.Load();
    EXPECT_EQ(after.GetInt("a"), kRounds);
    EXPECT_EQ(after.GetInt("b"), kRounds);
    // The very last save is one thread's final round, so "shared" ends at 60 whichever thread that
    // was.
    EXPECT_EQ(after.GetInt("shared"), kRounds);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"prefs.json", "prefs.json.bak", "prefs.json.lock"}));
}

TEST_F(PrefsWriters, TwoRunsSavingAtOnceBothKeepTheirChanges) {
    constexpr int kRounds = 40;
    auto run = [&](const char* key) {
        pid_t pid = ::fork();
        // The parent gets the child's pid, or -1 for a failed fork, which the caller checks. The
        // child leaves through _exit, so it neither returns into the test body nor runs the exit
        // handlers it inherited.
        if (pid != 0) return pid;
        Prefs p(file);
        p.Load();
        for (int i = 1; i <= kRounds; ++i) {
            p.SetInt(key, i);
            if (!p.Save()) ::_exit(1);
        }
        ::_exit(0);
    };
    const pid_t a = run("a"), b = run("b");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    for (pid_t pid : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    Prefs after(file);
    after.Load();
    EXPECT_EQ(after.GetInt("a"), kRounds);
    EXPECT_EQ(after.GetInt("b"), kRounds);
}

// The blob makes each save long enough for a kill to land inside it; it also shows that the
// file read back is one save's whole state, never a mix of two.
std::string Blob(int n) {
    // The letter repeats every 26 values, so the number at the end tells Blob(1) from Blob(27):
    // both start with 30000 times 'b'.
    return std::string(30'000, static_cast<char>('a' + n % 26)) + std::to_string(n);
}

TEST_F(PrefsWriters, AKillDuringASaveLosesAtMostThatSave) {
    {
        Prefs start(file);
        start.SetInt("n", 0);
        start.SetString("blob", Blob(0));
        ASSERT_TRUE(start.Save());
    }
    std::mt19937 rng(7);
    // The first value the next child will write; each child inherits it through fork.
    int next = 1;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(acks[0]);
            Prefs p(file);
            p.Load();
            for (int i = next;; ++i) {
                p.SetInt("n", i);
                p.SetString("blob", Blob(i));
                if (!p.Save()) ::_exit(1);
                // Sent after Save has returned, so a number in the pipe means that save was
                // complete.
                if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(2);
            }
        }
        ::close(acks[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30'000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        // A child killed before its first acknowledgement leaves the previous round's value.
        // Otherwise the last number in the pipe counts: with next at 5 and 5, 6, 7 read, acked is
        // 7 and the file may hold 7 or 8. The read loop ends because the parent closed its own
        // write end and the child is dead.
        int acked = next - 1, i = 0;
        while (::read(acks[0], &i, sizeof i) == sizeof i) acked = i;
        ::close(acks[0]);

        LogCapture log;
        Prefs p(file);
        p.Load();
        const int n = p.GetInt("n", -1);
        // The save in flight may have landed before its acknowledgement was written.
        EXPECT_TRUE(n == acked || n == acked + 1) << "read " << n << ", last acknowledged " << acked;
        EXPECT_EQ(p.GetString("blob"), Blob(n));
        EXPECT_TRUE(log.Lines().empty()) << log.Text();
        EXPECT_TRUE(AsideCopies().empty());
        // Continues from what the file holds, not from acked: an unacknowledged 8 that landed
        // makes the next child start at 9.
        next = n + 1;
    }
}

}  // namespace
