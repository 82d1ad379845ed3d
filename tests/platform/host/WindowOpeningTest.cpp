// The window's opening beside the rest of start-up: overlapped, the opener is already under way
// on another thread before Take is called and Take hands its context over; sequential (the
// single-threaded build), it runs inside Take on the caller's thread. Either way the context is
// handed over once, a failing opener reports instead of crashing, and an opening nobody takes is
// joined and closed. An opener that switches the process's locale (SDL does, for the X input
// method) is not seen by the caller's thread while the two overlap.

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/host/WindowOpening.h"

namespace {

using platform::GraphicsContext;
using platform::RenderBackend;
using platform::WindowOpening;

// A context that says when it is closed.
class FakeContext final : public GraphicsContext {
public:
    explicit FakeContext(bool* closed) : _closed(closed) {}
    ~FakeContext() override { *_closed = true; }
    RenderBackend kind() const override { return RenderBackend::Window; }
    bool MakeCurrent() override { return true; }
    std::string description() const override { return "fake window"; }

private:
    bool* _closed;
};

// What the opener saw of the caller while it ran.
struct Witness {
    std::promise<void> started;
    std::thread::id thread;
    bool closed = false;
};

WindowOpening::Opener OpenerFor(Witness& w) {
    return [&w] {
        w.thread = std::this_thread::get_id();
        w.started.set_value();
        WindowOpening::Result result;
        result.context = std::make_unique<FakeContext>(&w.closed);
        return result;
    };
}

// An opener that takes `ms` and hands over a context that says when it is closed.
WindowOpening::Opener SlowOpener(int ms, bool& closed) {
    return [ms, &closed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        WindowOpening::Result result;
        result.context = std::make_unique<FakeContext>(&closed);
        return result;
    };
}

TEST(WindowOpening, OverlappedOpenerRunsOnAnotherThreadBeforeTake) {
    if (!WindowOpening::threadsAvailable())
        GTEST_SKIP() << "this build has no start-up thread";
    Witness w;
    std::future<void> started = w.started.get_future();
    WindowOpening opening(OpenerFor(w), true);
    // The caller has not asked for the window yet, and the opening is under way all the same.
    ASSERT_EQ(started.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    WindowOpening::Result result = opening.Take();
    EXPECT_NE(w.thread, std::this_thread::get_id());
    ASSERT_NE(result.context, nullptr);
    EXPECT_EQ(result.context->description(), "fake window");
    EXPECT_FALSE(w.closed);
}

TEST(WindowOpening, SequentialOpenerRunsInsideTakeOnTheCallersThread) {
    Witness w;
    std::future<void> started = w.started.get_future();
    WindowOpening opening(OpenerFor(w), false);
    EXPECT_EQ(started.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    WindowOpening::Result result = opening.Take();
    EXPECT_EQ(started.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(w.thread, std::this_thread::get_id());
    ASSERT_NE(result.context, nullptr);
}

TEST(WindowOpening, ResultIsHandedOverOnceAndTimesTheOpener) {
    for (bool overlapped : {true, false}) {
        SCOPED_TRACE(overlapped ? "overlapped" : "sequential");
        bool closed = false;
        WindowOpening opening(SlowOpener(30, closed), overlapped);
        WindowOpening::Result first = opening.Take();
        ASSERT_NE(first.context, nullptr);
        EXPECT_GE(first.seconds, 0.030);
        EXPECT_LT(first.seconds, 10.0);
        WindowOpening::Result second = opening.Take();
        EXPECT_EQ(second.context, nullptr);
        EXPECT_NE(second.error.find("taken already"), std::string::npos) << second.error;
        EXPECT_FALSE(closed);  // the first result still holds it
    }
}

TEST(WindowOpening, FailuresComeBackAsResults) {
    const struct {
        const char* name;
        WindowOpening::Opener opener;
        const char* errorPart;
        bool displayAnswered;
    } rows[] = {
        {"no display server",
         [] {
             WindowOpening::Result r;
             r.error = "SDL video: no display";
             r.displayAnswered = false;
             return r;
         },
         "no display", false},
        {"window refused",
         [] {
             WindowOpening::Result r;
             r.error = "SDL_CreateWindow: refused";
             return r;
         },
         "refused", true},
        {"opener throws", []() -> WindowOpening::Result { throw std::runtime_error("driver gone"); },
         "could not be opened: driver gone", true},
    };
    for (const auto& row : rows) {
        for (bool overlapped : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (overlapped ? ", overlapped" : ", sequential"));
            WindowOpening opening(row.opener, overlapped);
            WindowOpening::Result result = opening.Take();
            EXPECT_EQ(result.context, nullptr);
            EXPECT_NE(result.error.find(row.errorPart), std::string::npos) << result.error;
            EXPECT_EQ(result.displayAnswered, row.displayAnswered);
        }
    }
}

TEST(WindowOpening, AnOpeningNobodyTookIsJoinedAndClosed) {
    bool closed = false;
    { WindowOpening opening(SlowOpener(20, closed), true); }
    EXPECT_TRUE(closed);
}

TEST(WindowOpening, CallerKeepsItsLocaleWhileTheOpenerSwitchesTheProcesssOne) {
    if (!WindowOpening::threadsAvailable())
        GTEST_SKIP() << "this build has no start-up thread";
    const std::string before = nl_langinfo(CODESET);
    ASSERT_EQ(before, "ANSI_X3.4-1968") << "the test process runs in the C locale";
    std::promise<void> switched, checked;
    std::future<void> switchedFuture = switched.get_future();
    std::future<void> checkedFuture = checked.get_future();
    bool switchTookEffect = false;
    WindowOpening opening(
        [&] {
            // Held while the caller looks, as SDL holds it across opening the input method.
            switchTookEffect = setlocale(LC_ALL, "C.UTF-8") != nullptr;
            switched.set_value();
            checkedFuture.wait_for(std::chrono::seconds(10));
            setlocale(LC_ALL, "C");
            return WindowOpening::Result{};
        },
        true);
    ASSERT_EQ(switchedFuture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const std::string during = nl_langinfo(CODESET);
    checked.set_value();
    opening.Take();
    ASSERT_TRUE(switchTookEffect) << "C.UTF-8 is not installed";
    EXPECT_EQ(during, before);
    EXPECT_EQ(std::string(nl_langinfo(CODESET)), before);
    EXPECT_EQ(uselocale(nullptr), LC_GLOBAL_LOCALE) << "the caller is back on the process's locale";
}

}  // namespace
