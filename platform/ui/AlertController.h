#pragma once

#include "ui/AlertAction.h"
#include "ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class Button;
class Label;

enum class AlertControllerStyle { ActionSheet, Alert };

// An alert (centred box) or action sheet (at the bottom) over a dimmed screen. Presented like any screen
// (the screens beneath get no appearance calls); tapping an action closes it and then runs the
// action's handler. Its view's tint colours the action buttons.
class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> create(const std::string& title, const std::string& message,
                                                   AlertControllerStyle style);
    static std::shared_ptr<AlertController>
    alertControllerWithTitleMessagePreferredStyle(const std::string& title, const std::string& message,
                                                  AlertControllerStyle style) {
        return create(title, message, style);
    }

    const std::string& message() const { return m_message; }
    void setMessage(const std::string& message);
    AlertControllerStyle preferredStyle() const { return m_style; }
    void addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }

    // The action buttons, in order (after the view has loaded).
    const std::vector<std::shared_ptr<Button>>& actionButtons() const { return m_buttons; }
    // Taps an action as the user would: closes the alert, then runs the handler.
    void selectAction(const std::shared_ptr<AlertAction>& action);

    void setTitle(const std::string& title) override;
    bool presentsAboveKeyboard() const override { return true; }
    ActionHandler actionNamed(const std::string& name) override;

protected:
    AlertController() = default;
    void loadView() override;
    double presentationDuration() const override { return AlertDuration; }
    bool presentationCoversPresenter() const override { return false; }
    void layoutChildViews() override;

private:
    void rebuild();
    void buttonTapped(const Sender& sender);

    std::string m_message;
    AlertControllerStyle m_style = AlertControllerStyle::Alert;
    std::vector<std::shared_ptr<AlertAction>> m_actions;
    std::shared_ptr<View> m_box;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    std::vector<std::shared_ptr<Button>> m_buttons;
    bool m_selecting = false;
};

} // namespace ui
