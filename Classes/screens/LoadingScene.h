// LoadingScene: stands between the main menu, the level map and the battle. Behind an
// animated bar and a tip it releases the atlases and sounds of the screen being left, loads
// those of the target (only the difference between two battles), and then switches to the
// target's scene builder, no earlier than 2 s after it appeared. The flags of
// LoadedResources record what is in memory.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "widgets/StepLayer.h"
#include "base/Ref.h"
#include "render/Texture2D.h"
#include "scene/Scene.h"

struct LoadedResources;

class LoadingScene : public StepLayer {
public:
    // The target of the next loading screen: 1 main menu, 2 level map, 3 battle; -1 before
    // the first use.
    static int Scenetype;
    // Set by the worker when everything is prepared; consumed by the per-frame check.
    static std::atomic<bool> close;

    static engine::RefPtr<engine::Scene> Loading(int target);
    static engine::RefPtr<LoadingScene> create();
    bool init() override;

    int target() const { return target_; }
    // The screen code that was on display when this screen was built.
    int origin() const { return from_; }
    // The tip picture shown, 1 ... 16.
    int tipNumber = 0;

protected:
    LoadingScene() = default;
    // The worker reads this layer's list of loaded atlases: it must end before the list goes.
    ~LoadingScene() override { joinWorker(); }
    friend engine::RefPtr<LoadingScene> engine::makeInit<LoadingScene>();
    void runStep() override;
    std::atomic<bool>& closeFlag() override { return close; }
    void onReady() override;

private:
    // An atlas (or plain texture, with no plist) loaded by this screen; the worker registers
    // its frames and records it in LoadedResources.
    struct Loaded {
        std::string plist;
        engine::RefPtr<engine::Texture2D> texture;
        std::function<void(LoadedResources&)> record;
    };
    using Work = std::function<void()>;

    void buildPicture();
    void planMainMenu();
    void planLevelMap();
    void planBattle();
    void planGuidedBattle();
    // Puts `work` at step `at` (steps in between only advance).
    void at(int stepNumber, Work work);
    void finishWithWorker(int stepNumber);

    void loadAtlasAsync(const std::string& png, const std::string& plist, std::function<void(LoadedResources&)> record);
    void loadAtlasSync(const std::string& png, const std::string& plist, std::function<void(LoadedResources&)> record);
    // Loads each needed sheet "stem%d" (1 ... count) that is not loaded, releases each
    // loaded one that is not needed; the loaded flags are set by the worker.
    void syncSheets(const bool* needed, bool* loaded, int count, const char* stem);
    void updateEnemySheets(bool attack);
    void updateTowerSheets(bool all, bool attack);
    void updateInfo(LoadedResources& loaded);

    int target_ = 0;
    int from_ = 0;
    std::vector<Work> steps_;
    std::vector<Loaded> loaded_;
    bool unavailableLogged_ = false;
};
