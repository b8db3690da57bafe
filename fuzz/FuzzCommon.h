// Shared set-up of the fuzz targets: a silent log and the fixture folder as resource root.
#pragma once

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace fuzz {

inline void quietEngine() {
    static bool done = [] {
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::instance().setResourceRoot(TOWERDEF_FUZZ_FIXTURES);
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
