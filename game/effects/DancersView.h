#pragma once
// Three groups of dancing characters (parts 1 to 3) and two party poppers that celebrate a
// completed level. Initialize records where each of the five dancers stands; every show and every
// Setup puts them back there first. Shows are picked by number: 1 or less none, 2 the single
// dancer, 3 the two dancers one after the other, 4 and above the two dancers plus the pair that
// slides out 2 m to the sides and back (5 s of frame time; parts 2 and 3 stay shown afterwards).

#include <unordered_map>
#include <vector>

#include "kit/views/FxView.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/routines/Routine.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class DancersView final : public platform::Behaviour {
public:
    // Once, before anything else.
    void Initialize();
    // Before each level: all parts hidden, the dancers back on their recorded poses.
    void Setup();
    // Stops the show that Play started last, then starts the selected one on this component.
    void Play(int number);
    // The selected show for the caller to run; an empty routine (valid() false) when the number
    // selects none.
    platform::Routine CoPlay(int number);
    // Returns at once; the poppers run on themselves.
    void PlayPopperFx();

    static void RegisterFields(platform::TypeBuilder<DancersView>& t);

private:
    enum class Show { None, One, Two, Three };
    static Show Select(int number);
    void ResetDancerState();
    platform::RoutineHandle PlayByNumber(int number);
    platform::Routine CoPlay1();
    platform::Routine CoPlay2();
    platform::Routine CoPlay3();
    static void SetActive(const platform::Ref<platform::SceneObject>& root, bool active);

    platform::Ref<platform::SceneObject> _part1Root;
    platform::Ref<platform::Animator> _dancer1_1;
    platform::Ref<platform::SceneObject> _part2Root;
    platform::Ref<platform::Animator> _dancer2_1;
    platform::Ref<platform::Animator> _dancer2_2;
    platform::Ref<platform::SceneObject> _part3Root;
    platform::Ref<platform::Animator> _dancer3_1;
    platform::Ref<platform::Animator> _dancer3_2;
    platform::Ref<Corvix::Scripts::Views::FxView> _popperFx1;
    platform::Ref<Corvix::Scripts::Views::FxView> _popperFx2;
    std::vector<platform::Ref<platform::Animator>> _allDancers;
    std::unordered_map<int, platform::Vector3> _initPositions;
    std::unordered_map<int, platform::Quaternion> _initRotations;
    platform::RoutineHandle _danceCoroutine;
};
