// The replay reader (hosts/replay/ReplayFile): whatever the bytes, it either refuses them in
// one line or reads a run within the format's bounds whose text reads back as the same run.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    replay::Run run;
    const std::string error = replay::parse(std::string_view(reinterpret_cast<const char*>(data), size), run);
    if (!error.empty()) {
        for (char c : error)
            if (c < ' ' || c > '~') __builtin_trap();  // one printable line
        return 0;
    }
    if (run.width < 1 || run.width > replay::Run::kMaxSide || run.height < 1 || run.height > replay::Run::kMaxSide)
        __builtin_trap();
    if (run.store && run.store->size() > replay::Run::kMaxStoreBytes) __builtin_trap();
    uint64_t last = 0;
    for (const replay::TimedInput& in : run.inputs) {
        if (in.frame < last || in.frame > run.frames) __builtin_trap();
        if (!(std::fabs(in.input.x) <= replay::Run::kMaxCoordinate && std::fabs(in.input.y) <= replay::Run::kMaxCoordinate))
            __builtin_trap();
        last = in.frame;
    }
    for (const auto& [frame, steps] : run.steps)
        if (frame >= run.frames || steps < 0 || steps == 1 || steps > replay::Run::kMaxStepsPerFrame) __builtin_trap();
    replay::Run back;
    if (!replay::parse(replay::format(run), back).empty() || !(back == run)) __builtin_trap();
    return 0;
}
