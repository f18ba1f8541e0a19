#pragma once

#include "ui/ViewController.h"

#include <memory>

// The sign-in and sign-up screen. For now its name, initialiser and a minimal view saying what it is.
class LoginViewController : public ui::ViewController {
public:
    static std::shared_ptr<LoginViewController> create();

protected:
    LoginViewController() = default;
    void loadView() override;
};
