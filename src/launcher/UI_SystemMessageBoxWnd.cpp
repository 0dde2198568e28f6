/*
 * Show builds a box from the template under the scene's camera, and Reset then fills in its texts
 * and stores its two actions. Start connects the buttons to handlers that look the actions up only
 * at the click, so they run whatever Reset stored last. Both handlers end in Close, which destroys
 * the box's game object before running the action. Labels and buttons that the template leaves
 * unset are skipped.
 */
#include "src/launcher/UI_SystemMessageBoxWnd.h"

#include "platform/engine/Log.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/serial/Instantiate.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"

using engine::ObjectPtr;

ObjectPtr<UI_SystemMessageBoxWnd> UI_SystemMessageBoxWnd::Show(const std::string& title,
                                                               const std::string& content,
                                                               std::function<void()> onConfirm,
                                                               std::function<void()> onClose) {
    const ObjectPtr<engine::GameObject> camera = engine::GameObject::Find("UI Root/Camera");
    const ObjectPtr<engine::Prefab> box = engine::Resources::Load<engine::Prefab>(kTemplatePath);
    // Both lookups are tested before anything is created, so this failure leaves no half-made box
    // in the scene. The message names the camera when both are missing.
    if (!camera || !box) {
        engine::Log::Error(std::string("Cannot open the system message box: ") +
                           (camera ? "the template \"" + std::string(kTemplatePath) +
                                         "\" is missing from the resources"
                                   : std::string("the scene has no \"UI Root/Camera\"")));
        return {};
    }
    const ObjectPtr<engine::GameObject> made =
        engine::Instantiate(box, ObjectPtr<engine::Transform>(&camera->GetTransform()));
    // Set after parenting, so the scale of one and the zero position are relative to the camera's
    // transform.
    made->GetTransform().SetLocalScale(engine::Vector3::one);
    made->GetTransform().SetLocalPosition(engine::Vector3::zero);
    const ObjectPtr<UI_SystemMessageBoxWnd> wnd = made->GetComponent<UI_SystemMessageBoxWnd>();
    if (!wnd) {
        engine::Log::Error(std::string("The template \"") + kTemplatePath +
                           "\" has no UI_SystemMessageBoxWnd component.");
        return {};
    }
    wnd->Reset(title, content, std::move(onConfirm), std::move(onClose));
    return wnd;
}

void UI_SystemMessageBoxWnd::Serialize(engine::Archive& ar) {
    ar.Field("m_labelTitle", m_labelTitle);
    ar.Field("m_labelContent", m_labelContent);
    ar.Field("m_btnConfirm", m_btnConfirm);
    ar.Field("m_btnClose", m_btnClose);
}

void UI_SystemMessageBoxWnd::Reset(const std::string& title, const std::string& content,
                                   std::function<void()> onConfirm, std::function<void()> onClose) {
    // Only the title has a fallback; an empty content is shown as it is.
    const std::string shownTitle = title.empty() ? ui::Localization::Get("Hint") : title;
    if (m_labelTitle) {
        m_labelTitle->SetText(shownTitle);
    }
    if (m_labelContent) {
        m_labelContent->SetText(content);
    }
    m_onConfirm = std::move(onConfirm);
    m_onClose = std::move(onClose);
}

void UI_SystemMessageBoxWnd::Start() {
    // The listeners capture this pointer and test it at each click, so a click that arrives when
    // the window is gone does nothing.
    const ObjectPtr<UI_SystemMessageBoxWnd> self(this);
    if (m_btnClose) {
        ui::UIEventListener::Get(m_btnClose)->onClick = [self](ObjectPtr<engine::GameObject> go) {
            if (self) {
                self->OnClickClose(go);
            }
        };
    }
    if (m_btnConfirm) {
        ui::UIEventListener::Get(m_btnConfirm)->onClick = [self](ObjectPtr<engine::GameObject> go) {
            if (self) {
                self->OnClickConfirm(go);
            }
        };
    }
}

void UI_SystemMessageBoxWnd::OnClickConfirm(ObjectPtr<engine::GameObject>) {
    Close(m_onConfirm);
}

void UI_SystemMessageBoxWnd::OnClickClose(ObjectPtr<engine::GameObject>) {
    Close(m_onClose);
}

// The parameter refers to a member of this very box, hence the copy: after Destroy the call no
// longer depends on that member.
void UI_SystemMessageBoxWnd::Close(const std::function<void()>& action) {
    // The box goes first; the action is kept, as it may open another box.
    const std::function<void()> run = action;
    engine::Object::Destroy(ObjectPtr<engine::GameObject>(&GetGameObject()));
    // Calling an empty std::function throws std::bad_function_call, so a box opened without an
    // action just closes.
    if (run) {
        run();
    }
}
