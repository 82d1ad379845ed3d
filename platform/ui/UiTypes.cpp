/*
 * Enters the UI module's enums and components in the type registry under fixed names. Text exposes
 * its alignment and overflow mode as properties of the two enum types registered here.
 */
#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace platform {

void RegisterUiTypes() {
    // The list is written by hand, so a new enumerator needs an entry here too. TextLayout::Build
    // also derives row and column from the enumerators' numeric order.
    TypeRegistry::RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                            {"UpperCenter", TextAnchor::UpperCenter},
                                            {"UpperRight", TextAnchor::UpperRight},
                                            {"MiddleLeft", TextAnchor::MiddleLeft},
                                            {"MiddleCenter", TextAnchor::MiddleCenter},
                                            {"MiddleRight", TextAnchor::MiddleRight},
                                            {"LowerLeft", TextAnchor::LowerLeft},
                                            {"LowerCenter", TextAnchor::LowerCenter},
                                            {"LowerRight", TextAnchor::LowerRight}});
    TypeRegistry::RegisterEnum<HorizontalWrapMode>(
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    // The string is the registered name and is independent of the C++ class name, so renaming a
    // class leaves it unchanged.
    TypeRegistry::RegisterComponent<Canvas>("Canvas");
    TypeRegistry::RegisterComponent<CanvasGroup>("CanvasGroup");
    TypeRegistry::RegisterComponent<GraphicRaycaster>("GraphicRaycaster");
    TypeRegistry::RegisterComponent<Image>("Image");
    TypeRegistry::RegisterComponent<RawImage>("RawImage");
    TypeRegistry::RegisterComponent<Text>("Text");
    TypeRegistry::RegisterComponent<Button>("Button");
}

}  // namespace platform
