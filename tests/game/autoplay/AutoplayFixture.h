#pragma once
// The autoplay tests' stage: the shipped character wired the way the game scene wires it, a
// full-screen input poller, and a stand-in for the presenter's level handling that follows the
// game's play rules (the walls move from one second after setup; each physics step a touched
// wall ends the level in ragdoll, otherwise a drag moves the motion time by 0.3 per surface
// width; every frame the player is posed at the motion time). The stand-in's verdicts are the
// game's, so the bot's reports can be checked against them.

#include <algorithm>
#include <string>
#include <vector>

#include "game/world/LevelView.h"
#include "game/world/PlayerView.h"
#include "kit/views/ui/ScreenInputPoller.h"
#include "platform/assets/Resources.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderTexture.h"
#include "tests/support/PointerTest.h"
#include "tests/support/SetFields.h"

namespace sgtest {

class PlayStandIn final : public platform::Behaviour {
public:
    platform::Ref<LevelView> level;
    PlayerView* player = nullptr;
    Corvix::Scripts::Views::Ui::ScreenInputPoller* input = nullptr;
    float motionTime = 0;
    float startDelaySeconds = 1.0f;
    float setupAt = 0;
    bool started = false;
    bool ended = false;
    bool completed = false;
    std::string touchedWall;  // the first wall reported on the hit

    void Begin(platform::Ref<LevelView> next, platform::Vector3 speed,
               platform::Ref<platform::RenderTexture> shadow) {
        level = next;
        level->Initialize(speed, shadow);
        player->SetEnableRagdoll(false);
        player->transform().position(platform::Vector3::zero());
        motionTime = 0;
        setupAt = platform::Time::time();
        started = ended = completed = false;
        touchedWall.clear();
    }

    void FixedUpdate() override {
        if (!level)
            return;
        level->ManualUpdate(platform::Time::fixedDeltaTime());
        const bool hit = !player->hitGates().empty();
        if (!started && platform::Time::time() - setupAt >= startDelaySeconds) {
            started = true;
            level->SetActivePlaying(true);
        }
        if (started && !ended) {
            if (level->allArrivedGates()) {
                ended = completed = true;
            } else if (hit) {
                player->SetEnableRagdoll(true);
                level->SetActivePlaying(false);
                touchedWall = player->hitGates().front()->sceneObject().name();
                ended = true;
            } else if (input->drag()) {
                motionTime =
                    std::clamp(motionTime + input->normalizedDelta().y * 0.3f * 6.0f / 6.0f, 0.0f, 1.0f);
            }
        }
        level->ManualLateUpdate();
        player->ManualLateUpdate();
        input->ClearInput();
    }

    void Update() override {
        if (player)
            player->SetMotionTime(motionTime);
    }
};

class AutoplayFixture : public PointerTest {
protected:
    AutoplayFixture() {
        platform::Resources::SetRoot(SG_DEFAULT_RESOURCES);
        poller = &AddFullArea(AddCanvas(), "PlayerInput")
                      .AddComponent<Corvix::Scripts::Views::Ui::ScreenInputPoller>();
        poller->Initialize();
        platform::Ref<platform::SceneObject> original =
            platform::Resources::Load<platform::SceneObject>("Characters/Player");
        if (!original)
            return;
        character = platform::Instantiate(*original);
        player = &character->AddComponent<PlayerView>();
        platform::SceneObject* spine = &character->transform().Find("Hips/Spine")->sceneObject();
        wired = SetFields(*player,
                          R"({"_animator": {"ref": "p", "component": "Animator"},
                              "_rigidbody": {"ref": "p", "component": "Rigidbody"},
                              "_trigger": {"ref": "p", "component": "TriggerHandler"},
                              "_collisionHandler": {"ref": "p", "component": "CollisionHandler"},
                              "_spine": {"ref": "spine"}})",
                          {{"p", character.get()}, {"spine", spine}});
        player->Initialize();
        play = &scene().CreateObject("Presenter").AddComponent<PlayStandIn>();
        play->player = player;
        play->input = poller;
    }
    ~AutoplayFixture() override { platform::Resources::UnloadAll(); }

    // A fresh instance of the level template `name`, as a level setup makes it ("Name(Clone)").
    platform::Ref<LevelView> InstantiateLevel(const std::string& name) {
        platform::Ref<LevelView> original = platform::Resources::Load<LevelView>("LevelViews/" + name);
        if (!original)
            return {};
        return platform::Instantiate(original->sceneObject())->GetComponent<LevelView>();
    }

    // Frames of `frameSeconds` until the level ended (or `maxSeconds` of game time).
    void PlayUntilEnded(float maxSeconds, float frameSeconds = 1.0f / 60.0f) {
        PlayUntilEnded(maxSeconds, std::vector<float>{frameSeconds});
    }
    // The same with frame times taken from `frameTimes` in turn, round and round.
    void PlayUntilEnded(float maxSeconds, const std::vector<float>& frameTimes) {
        float played = 0;
        std::size_t next = 0;
        // Half the shortest frame short of the end, so that float sums do not add a frame.
        const float shortest = *std::min_element(frameTimes.begin(), frameTimes.end());
        while (played + shortest * 0.5f < maxSeconds && !play->ended) {
            const float frameSeconds = frameTimes[next++ % frameTimes.size()];
            Frame(frameSeconds);
            played += frameSeconds;
        }
        Frames(2, frameTimes.front());  // the bot sees the last state in the next frame's update
    }

    Corvix::Scripts::Views::Ui::ScreenInputPoller* poller = nullptr;
    platform::Ref<platform::SceneObject> character;
    PlayerView* player = nullptr;
    bool wired = false;
    PlayStandIn* play = nullptr;
    platform::Ref<platform::RenderTexture> shadow = platform::New<platform::RenderTexture>(64, 64, 1);
};

}  // namespace sgtest
