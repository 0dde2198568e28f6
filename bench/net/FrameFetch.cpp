#include "bench/net/FrameFetch.h"

#include "bench/common/Samples.h"
#include "bench/net/BenchServer.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/PlayerPump.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace framefetch {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTotal = 1000;
constexpr int kWorkers = 12;

class Host : public engine::Behaviour {};

struct Fetch {
    std::vector<std::string> urls;
    int next = 0;
    int finished = 0;
    int failed = 0;
};

engine::Task Worker(Fetch& fetch) {
    while (fetch.next < kTotal) {
        auto request = net::HttpRequest::Get(fetch.urls[static_cast<std::size_t>(fetch.next++)]);
        request.Send();
        while (!request.IsDone())
            co_await engine::NextFrame();
        if (request.Result() != net::RequestResult::Success ||
            request.DownloadedBytes() != benchserver::kBlobSize) {
            if (fetch.failed++ == 0)
                std::fprintf(stderr, "request failed: %s\n", request.Error().c_str());
        }
        ++fetch.finished;
    }
}

// Steps the player at the given rate (0: back to back) until done() holds; the time inside each
// Step is the main thread's cost of that frame.
template <class Done>
int StepUntil(engine::Player& player, double fps, std::vector<double>& frameMicros, Done done) {
    const auto period =
        fps > 0
            ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
            : Clock::duration::zero();
    auto deadline = Clock::now();
    int frames = 0;
    while (!done()) {
        const auto start = Clock::now();
        player.Step(fps > 0 ? static_cast<float>(1.0 / fps) : 0.0f);
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++frames;
        if (fps > 0) {
            deadline += period;
            std::this_thread::sleep_until(deadline);
        }
    }
    return frames;
}

using benchstats::Mean;
using benchstats::Percentile;

// Frame hooks around the client's own hook: the part of each frame that the client's Pump (and
// the main queue's drain) takes.
struct PumpTimer {
    Clock::time_point start;
    double totalMicros = 0;
};

void AttachTimed(engine::Player& player, PumpTimer& timer) {
    player.AddFrameHook([&timer] { timer.start = Clock::now(); });
    net::AttachToPlayer(player);
    player.AddFrameHook([&timer] {
        timer.totalMicros +=
            std::chrono::duration<double, std::micro>(Clock::now() - timer.start).count();
    });
}

// Frame work without requests, as a baseline for the fetch frames: the same 12 tasks on the same
// host, each waiting a frame per turn, and the same frame hooks (the client pumped with nothing
// in flight).
engine::Task Idler(const int& framesLeft) {
    while (framesLeft > 0)
        co_await engine::NextFrame();
}

struct FrameStats {
    std::vector<double> micros;
    void Print(const char* name) const {
        std::printf(" %s_us_mean=%.1f %s_us_p50=%.1f %s_us_p99=%.1f %s_us_max=%.1f", name,
                    Mean(micros), name, Percentile(micros, 0.5), name, Percentile(micros, 0.99),
                    name, Percentile(micros, 1.0));
    }
};

} // namespace

int RunFrameFetch(const std::string& base, double fps, int rounds) {
    engine::Player player;
    PumpTimer pump;
    AttachTimed(player, pump);
    auto host = engine::GameObject::Create<Host>("Fetcher")->GetComponent<Host>();
    std::vector<std::string> urls;
    for (int i = 0; i < kTotal; ++i)
        urls.push_back(base + "/blob/" + std::to_string(i));
    FrameStats step, idle;
    step.micros.reserve(1 << 20);
    idle.micros.reserve(1 << 20);
    int frames = 0, failed = 0;
    double wallMs = 0, pumpMicros = 0;
    // Fetch rounds and baseline rounds of as many frames alternate, so that what the machine
    // does meanwhile falls on both.
    for (int round = 0; round < rounds; ++round) {
        Fetch fetch;
        fetch.urls = urls;
        pump.totalMicros = 0;
        const auto start = Clock::now();
        for (int i = 0; i < kWorkers; ++i)
            host->StartTask(Worker(fetch));
        const int roundFrames =
            StepUntil(player, fps, step.micros, [&] { return fetch.finished == kTotal; });
        wallMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        pumpMicros += pump.totalMicros;
        frames += roundFrames;
        failed += fetch.failed;
        // Lets the last tasks end, outside both measures.
        player.Step(0.0f);

        // Uncapped, the measure is the whole run against the curl tool's: no baseline there.
        if (fps <= 0)
            continue;
        int framesLeft = roundFrames;
        for (int i = 0; i < kWorkers; ++i)
            host->StartTask(Idler(framesLeft));
        StepUntil(player, fps, idle.micros, [&] { return framesLeft-- == 0; });
        player.Step(0.0f);
    }
    const int floorFrames = (kTotal + kWorkers - 1) / kWorkers;
    const double roundFrames = static_cast<double>(frames) / rounds;
    std::printf("frame-fetch fps=%g rounds=%d frames=%g floor=%d frames/floor=%.3f wall_ms=%.1f",
                fps, rounds, roundFrames, floorFrames, roundFrames / floorFrames, wallMs / rounds);
    step.Print("step");
    if (fps > 0)
        idle.Print("idle");
    std::printf(" pump_us_mean=%.2f failed=%d\n", pumpMicros / frames, failed);
    return failed == 0 ? 0 : 1;
}

namespace {

// Sends one GET in its Update when asked, and notes in which later frame's Update it is done.
class UpdateSender : public engine::Behaviour {
public:
    std::string url;
    bool sendNow = false;
    std::optional<net::HttpRequest> request;
    int framesWaited = 0;
    std::vector<int> waits;
    int failed = 0;

protected:
    void Update() override {
        if (request) {
            ++framesWaited;
            if (request->IsDone()) {
                failed += request->Result() != net::RequestResult::Success;
                waits.push_back(framesWaited);
                request.reset();
            }
        }
        if (sendNow && !request) {
            sendNow = false;
            request = net::HttpRequest::Get(url);
            request->Send();
            framesWaited = 0;
        }
    }
};

} // namespace

int RunUpdateGet(const std::string& base, double fps, int trials) {
    engine::Player player;
    net::AttachToPlayer(player);
    auto sender = engine::GameObject::Create<UpdateSender>("Sender")->GetComponent<UpdateSender>();
    sender->url = base + "/small";
    std::vector<double> frameMicros;
    for (int i = 0; i < trials; ++i) {
        // A frame without a request between trials, so each send is a fresh one.
        StepUntil(player, fps, frameMicros, [n = 0]() mutable { return n++ == 1; });
        sender->sendNow = true;
        const auto wanted = static_cast<std::size_t>(i + 1);
        StepUntil(player, fps, frameMicros, [&] { return sender->waits.size() == wanted; });
    }
    int nextFrame = 0, worst = 0;
    for (int wait : sender->waits) {
        nextFrame += wait == 1;
        worst = std::max(worst, wait);
    }
    std::printf("update-get fps=%g trials=%d done_by_next_update=%d worst_frames=%d failed=%d\n",
                fps, trials, nextFrame, worst, sender->failed);
    return sender->failed == 0 ? 0 : 1;
}

} // namespace framefetch
