/*
 * Checks run and Popen: capturing streams, check errors, children ended by signals, missing
 * programs, reading large output, the environment and descriptors a child gets, timed waits, and
 * killing on destruction. It also checks that an installed interrupt check can abandon any wait.
 * After each test that could leave a process behind, expect_no_children confirms that none is
 * left, running or unreaped.
 */
#include "brolt/util/process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>

#include "brolt/util/errors.hpp"
#include "expect_error.hpp"

namespace brolt::process {
namespace {

using namespace std::chrono_literals;

// A child that is killed takes no grandchild with it, so the long sleeps are
// exec'd: a stray `sleep` would hold the test's output open until it ends.
std::vector<std::string> sh(const std::string& script) { return {"sh", "-c", script}; }

// No child of this process is left, running or unreaped.
void expect_no_children() {
    // errno is cleared so the check reads what waitpid set. waitpid(-1, WNOHANG) fails with ECHILD
    // only when no child exists at all, zombies included.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(Run, CapturesBothStreamsAndTheReturnCode) {
    auto completed = run(sh("echo out; echo err >&2; exit 3"), {.capture_output = true});
    EXPECT_EQ(completed.args, sh("echo out; echo err >&2; exit 3"));
    EXPECT_EQ(completed.returncode, 3);
    EXPECT_EQ(completed.stdout_text, "out\n");
    EXPECT_EQ(completed.stderr_text, "err\n");
}

TEST(Run, LeavesTheStreamsAbsentWhenNotCaptured) {
    auto completed = run(sh("exit 0"));
    EXPECT_EQ(completed.returncode, 0);
    // Without capture both texts are absent, not empty strings.
    EXPECT_FALSE(completed.stdout_text);
    EXPECT_FALSE(completed.stderr_text);
}

TEST(Run, PassesBytesThatAreNotUtf8Through) {
    // The octal escapes produce the bytes 0xff and 0xfe, which must come back unchanged.
    auto completed = run(sh("printf 'a\\377\\376b'"), {.capture_output = true});
    EXPECT_EQ(completed.stdout_text,
              "a\xff\xfe"
              "b");
}

TEST(Run, CheckRaisesCalledProcessErrorWithEverythingCaptured) {
    try {
        run(sh("echo out; echo err >&2; exit 1"), {.check = true, .capture_output = true});
        FAIL() << "no error";
    } catch (const CalledProcessError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::CalledProcessError);
        EXPECT_EQ(error.returncode(), 1);
        EXPECT_EQ(error.cmd(), sh("echo out; echo err >&2; exit 1"));
        EXPECT_EQ(error.output(), "out\n");
        EXPECT_EQ(error.stderr_text(), "err\n");
        // display() lists the argv in Python's quoted list form, followed by the exit status.
        EXPECT_EQ(error.display(),
                  "Command '['sh', '-c', 'echo out; echo err >&2; exit 1']' returned non-zero "
                  "exit status 1.");
    }
}

TEST(Run, CheckWithoutCaptureCarriesNoStreams) {
    try {
        run(sh("exit 4"), {.check = true});
        FAIL() << "no error";
    } catch (const CalledProcessError& error) {
        EXPECT_EQ(error.returncode(), 4);
        EXPECT_FALSE(error.output());
        EXPECT_FALSE(error.stderr_text());
    }
}

TEST(Run, AChildEndedBySignalHasTheNegativeSignalNumber) {
    struct Case {
        const char* signal;
        int returncode;
        const char* shown;
    };
    // The return code is minus the signal number. Named signals appear as in Python's Signals
    // enum, while RTMIN+1, which comes out as 35 here, has no name and is shown as an unknown
    // signal.
    const Case cases[] = {
        {"KILL", -9, "died with <Signals.SIGKILL: 9>."},
        {"TERM", -15, "died with <Signals.SIGTERM: 15>."},
        {"IO", -29, "died with <Signals.SIGIO: 29>."},
        {"RTMIN+1", -35, "died with unknown signal 35."},
    };
    for (const auto& c : cases) {
        // $$ is the shell's own pid, so the shell ends itself with the signal.
        auto args = sh(std::string("kill -") + c.signal + " $$");
        try {
            run(args, {.check = true});
            FAIL() << c.signal;
        } catch (const CalledProcessError& error) {
            EXPECT_EQ(error.returncode(), c.returncode);
            EXPECT_EQ(error.display(), "Command '" + std::string("['sh', '-c', 'kill -") +
                                           c.signal + " $$']' " + c.shown);
        }
    }
}

TEST(Run, AMissingProgramIsFileNotFoundErrorNamingIt) {
    // With or without capture the error names the program, and afterwards no child is left.
    for (bool capture : {false, true}) {
        EXPECT_EQ(error_line([&] {
                      run({"brolt-no-such-program", "x"}, {.capture_output = capture});
                  }),
                  "FileNotFoundError: [Errno 2] No such file or directory: "
                  "'brolt-no-such-program'");
    }
    expect_no_children();
}

TEST(Run, ReadsBothStreamsWhileTheChildRuns) {
    // Each stream gets 10 MB, far more than a pipe buffer holds. The child finishes only if both
    // pipes are drained while it runs, because reading one to the end first would leave the child
    // blocked writing the other.
    auto completed = run(sh("head -c 10000000 /dev/zero; head -c 10000000 /dev/zero >&2; "
                            "head -c 100 /dev/zero"),
                         {.capture_output = true});
    EXPECT_EQ(completed.returncode, 0);
    EXPECT_EQ(completed.stdout_text->size(), 10000100u);
    EXPECT_EQ(completed.stderr_text->size(), 10000000u);
}

TEST(Run, GivesTheChildExactlyTheEnvironmentPassed) {
    // A given environment replaces everything inherited. Without one, the child sees this
    // process's PATH.
    auto completed =
        run({"/usr/bin/env"}, {.capture_output = true, .env = Environment{{"A", "1"}}});
    EXPECT_EQ(completed.stdout_text, "A=1\n");

    auto inherited = run({"/usr/bin/env"}, {.capture_output = true});
    EXPECT_NE(inherited.stdout_text->find("PATH=" + current_environment().at("PATH") + "\n"),
              std::string::npos);
}

TEST(Run, TheChildGetsOnlyTheStandardDescriptors) {
    // A descriptor opened without close-on-exec would normally pass through exec. The expectation
    // requires that the child sees only 0, 1 and 2.
    int leaked = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(leaked, 0);
    auto completed = run(sh("ls /proc/$$/fd"), {.capture_output = true});
    ::close(leaked);
    EXPECT_EQ(completed.stdout_text, "0\n1\n2\n");
}

TEST(Popen, WaitTimesOutWhileTheChildRunsThenSeesItsEnd) {
    // Popen captures both streams without being asked, as the stdout_text and stderr_text checks
    // show.
    Popen child(sh("echo started; sleep 0.3; echo done >&2; exit 7"));
    // The child sleeps for 0.3 s, so the first 100 ms wait returns false and the loop counts
    // further timed-out waits until one sees the exit.
    EXPECT_FALSE(child.wait(100ms));
    int steps = 1;
    while (!child.wait(100ms)) ++steps;
    EXPECT_GE(steps, 2);
    EXPECT_EQ(child.returncode(), 7);
    EXPECT_EQ(child.stdout_text(), "started\n");
    EXPECT_EQ(child.stderr_text(), "done\n");
    EXPECT_EQ(child.args(), sh("echo started; sleep 0.3; echo done >&2; exit 7"));
}

TEST(Popen, AChildWritingMoreThanAPipeHoldsKeepsRunning) {
    // 5 MB goes to each stream. The child can exit only if the 100 ms waits drain both pipes as
    // they go.
    Popen child(sh("head -c 5000000 /dev/zero >&2; head -c 5000000 /dev/zero"));
    while (!child.wait(100ms)) {
    }
    EXPECT_EQ(child.returncode(), 0);
    EXPECT_EQ(child.stdout_text().size(), 5000000u);
    EXPECT_EQ(child.stderr_text().size(), 5000000u);
}

TEST(Popen, TakesTheEnvironmentGiven) {
    Popen child({"/usr/bin/env"}, Environment{{"B", "2"}});
    while (!child.wait(100ms)) {
    }
    EXPECT_EQ(child.stdout_text(), "B=2\n");
}

TEST(Popen, ARunningChildIsKilledAndReapedWhenDropped) {
    { Popen child(sh("exec sleep 30")); }
    expect_no_children();
}

TEST(Popen, AMissingProgramIsFileNotFoundError) {
    // The constructor throws for a program that cannot be found and leaves no child behind.
    EXPECT_THROW(Popen({"brolt-no-such-program"}), OsError);
    expect_no_children();
}

struct Interrupted : std::exception {};

TEST(InterruptCheck, AbandonsEveryKindOfWaitAndLeavesNoChild) {
    // A throwing check abandons run with and without capture, and Popen::wait. Every one of those
    // children must still be killed and reaped. The check is cleared afterwards so later tests
    // wait normally.
    set_interrupt_check([] { throw Interrupted(); });
    EXPECT_THROW(run(sh("exec sleep 30")), Interrupted);
    EXPECT_THROW(run(sh("exec sleep 30"), {.capture_output = true}), Interrupted);
    {
        Popen child(sh("exec sleep 30"));
        EXPECT_THROW(child.wait(100ms), Interrupted);
    }
    set_interrupt_check(nullptr);
    expect_no_children();
}

// Written on another thread and read inside the check, so it is atomic and global for a lambda
// with no captures.
std::atomic<bool> interrupt_noted{false};

TEST(InterruptCheck, RunsWhileAWaitSeesNoSignal) {
    // Ctrl-C noted on another thread, as when the signal wakes that one.
    set_interrupt_check([] {
        if (interrupt_noted) throw Interrupted();
    });
    std::thread noting([] {
        std::this_thread::sleep_for(200ms);
        interrupt_noted = true;
    });
    auto started = std::chrono::steady_clock::now();
    // The child would sleep 30 s. Finishing well under 20 s requires the check to keep running
    // during the wait, so it sees the flag set after about 200 ms.
    EXPECT_THROW(run(sh("exec sleep 30"), {.capture_output = true}), Interrupted);
    noting.join();
    set_interrupt_check(nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "the check waited for the child";
    expect_no_children();
}

}  // namespace
}  // namespace brolt::process
