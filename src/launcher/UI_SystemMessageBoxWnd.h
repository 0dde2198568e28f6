// The system message box: a window with a title, a text and confirm and close buttons, made from
// the object template "Prefabs/Windows/UI_SystemMessageBox" under "UI Root/Camera". The launcher
// opens it for maintenance; the game logic opens it too. Either button closes the box and then
// runs its action.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/serial/Archive.h"

#include <functional>
#include <string>

namespace ui {
class UILabel;
}

class UI_SystemMessageBoxWnd : public engine::Behaviour {
public:
    static constexpr const char* kTemplatePath = "Prefabs/Windows/UI_SystemMessageBox";

    // Opens a box; empty actions do nothing but close it. An empty title shows lookup("Hint").
    // Returns the box (missing when the template or "UI Root/Camera" is missing; logged).
    static engine::ObjectPtr<UI_SystemMessageBoxWnd> Show(const std::string& title,
                                                          const std::string& content,
                                                          std::function<void()> onConfirm,
                                                          std::function<void()> onClose);

    // The editor reset stays reachable beside the box's own Reset below.
    using engine::Behaviour::Reset;

    // The template's references, by these field names.
    void Serialize(engine::Archive& ar);

    // Button handlers: destroy the box, then run the action.
    void OnClickConfirm(engine::ObjectPtr<engine::GameObject> button);
    void OnClickClose(engine::ObjectPtr<engine::GameObject> button);

protected:
    void Start() override;

private:
    void Reset(const std::string& title, const std::string& content,
               std::function<void()> onConfirm, std::function<void()> onClose);
    void Close(const std::function<void()>& action);

    std::function<void()> m_onClose;
    std::function<void()> m_onConfirm;
    engine::ObjectPtr<ui::UILabel> m_labelTitle;        // set in the template
    engine::ObjectPtr<ui::UILabel> m_labelContent;      // set in the template
    engine::ObjectPtr<engine::GameObject> m_btnConfirm; // set in the template
    engine::ObjectPtr<engine::GameObject> m_btnClose;   // set in the template
};
