#pragma once

#include "ui/ViewController.h"

#include <memory>

// The "My Profile" screen at the root of the Me tab. For now its name, initialiser and title.
class MeViewController : public ui::ViewController {
public:
    static std::shared_ptr<MeViewController> create();

protected:
    MeViewController() = default;
};
