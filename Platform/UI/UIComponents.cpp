#include "UI/UIComponents.h"

#include "Core/ComponentRegistry.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/CanvasScaler.h"
#include "UI/Dropdown.h"
#include "UI/EventSystem.h"
#include "UI/HorizontalLayoutGroup.h"
#include "UI/Image.h"
#include "UI/InputField.h"
#include "UI/LayoutElement.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"
#include "UI/Slider.h"
#include "UI/Text.h"
#include "UI/Toggle.h"
#include "UI/VerticalLayoutGroup.h"

namespace Engine {

void RegisterUIComponents() {
  ComponentRegistry::RegisterTransform<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<Dropdown>("Dropdown");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace Engine
