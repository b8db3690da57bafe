/*
 * Keeps the session's state and counters and writes its events to the log. startWithAppKey()
 * stores the channel and whether the key is well formed, but not the key; the later calls only
 * update flags and counts.
 */
#include "app/Analytics.h"
#include "base/Log.h"

#include <cctype>

using engine::RefPtr;

RefPtr<Analytics> Analytics::create() { return engine::makeInit<Analytics>(); }

namespace {
void* gJavaVM = nullptr;
}

void Analytics::setJavaVM(void* vm) { gJavaVM = vm; }

void* Analytics::javaVM() { return gJavaVM; }

bool Analytics::isValidAppKey(const std::string& key) {
    if (key.size() != 24) return false;
    // The unsigned type matters: isxdigit() is undefined for the negative values a plain char may
    // hold.
    for (unsigned char c : key)
        if (!std::isxdigit(c)) return false;
    return true;
}

void Analytics::startWithAppKey(const std::string& appKey, const std::string& channel) {
    started_ = true;
    channel_ = channel;
    hasKey_ = isValidAppKey(appKey);
    // An empty key is accepted without this message; only a malformed one is reported.
    if (!appKey.empty() && !hasKey_)
        engine::log("analytics: the application key is not 24 hexadecimal digits; it is ignored");
    engine::log("analytics: session started, channel %s, key set: %s", channel_.c_str(), hasKey_ ? "yes" : "no");
}

void Analytics::applicationDidEnterBackground() {
    background_ = true;
    ++backgrounds_;
    engine::log("analytics: background");
}

void Analytics::applicationWillEnterForeground() {
    background_ = false;
    ++foregrounds_;
    engine::log("analytics: foreground");
}

void Analytics::update(float) { ++frames_; }
