/*
 * Starts the game and passes the system's background and foreground events on to analytics,
 * animation and sound. Launch schedules analytics, then creates the Controller, then runs the
 * first scene; going to the background also writes the settings to disk.
 */
#include "app/AppDelegate.h"

#include "app/Controller.h"
#include "screens/LogoScene.h"
#include "audio/Audio.h"
#include "director/Director.h"
#include "schedule/Scheduler.h"
#include "store/Settings.h"

#ifndef TOWERDEF_ANALYTICS_KEY
#define TOWERDEF_ANALYTICS_KEY ""
#endif

using engine::Audio;
using engine::Director;

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    // The scheduler was given a plain pointer to the node, so the entry is taken out before the
    // member releases it.
    if (analytics_) Director::instance().scheduler().unscheduleUpdate(analytics_.get());
}

const char* AppDelegate::applicationKey() { return TOWERDEF_ANALYTICS_KEY; }

bool AppDelegate::applicationDidFinishLaunching() {
    Director& director = Director::instance();
    analytics_ = Analytics::create();
    director.scheduler().scheduleUpdate(analytics_.get());
    // The node is not added to a scene here, so its updates are resumed by hand.
    director.scheduler().resumeTarget(analytics_.get());
    analytics_->startWithAppKey(applicationKey(), "pma");
    // The host has attached the view (frame size) before launching.
    director.setAnimationInterval(1.0 / 60);
    // This comes before the first scene because its init() adds the search paths and may install
    // the screen table.
    Controller::sharedController();
    director.runWithScene(LogoScene::Logo().get());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    if (analytics_) analytics_->applicationDidEnterBackground();
    Director::instance().stopAnimation();
    Audio::instance().pauseBackgroundMusic();
    Audio::instance().pauseAllEffects();
    // The system may end a process in the background without a word: progress goes to disk now.
    engine::Settings::instance().sync();
}

void AppDelegate::applicationWillEnterForeground() {
    if (analytics_) analytics_->applicationWillEnterForeground();
    Director::instance().startAnimation();
    Audio::instance().resumeBackgroundMusic();
    Audio::instance().resumeAllEffects();
}
