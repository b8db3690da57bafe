// Analytics: stands in for the analytics SDK. It keeps the session the game reports (start
// with the application key and channel, background and foreground, frames ticked) and logs
// it; it sends nothing anywhere. The key itself is never logged.
#pragma once

#include <string>

#include "base/Ref.h"
#include "scene/Node.h"

class Analytics : public engine::Node {
public:
    static engine::RefPtr<Analytics> create();

    // The key must be 24 hexadecimal digits; any other key leaves the session without one.
    void startWithAppKey(const std::string& appKey, const std::string& channel);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void update(float dt) override;

    static bool isValidAppKey(const std::string& key);
    // The Java VM the SDK's own JNI side works with; the library's load hook hands it over
    // (untyped: the game does not include jni.h). Null off Android.
    static void setJavaVM(void* vm);
    static void* javaVM();

    bool started() const { return started_; }
    bool hasKey() const { return hasKey_; }
    const std::string& channel() const { return channel_; }
    bool inBackground() const { return background_; }
    int backgroundCount() const { return backgrounds_; }
    int foregroundCount() const { return foregrounds_; }
    unsigned long frames() const { return frames_; }

protected:
    Analytics() = default;
    friend engine::RefPtr<Analytics> engine::makeInit<Analytics>();

private:
    bool started_ = false;
    bool hasKey_ = false;
    std::string channel_;
    bool background_ = false;
    int backgrounds_ = 0, foregrounds_ = 0;
    unsigned long frames_ = 0;
};
