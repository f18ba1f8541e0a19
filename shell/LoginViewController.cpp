#include "shell/LoginViewController.h"

#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/View.h"

std::shared_ptr<LoginViewController> LoginViewController::create() {
    return std::shared_ptr<LoginViewController>(new LoginViewController());
}

void LoginViewController::loadView() {
    auto view = ui::View::create(ui::Screen::main().bounds());
    view->setBackgroundColor(graphics::Color::whiteColor());
    auto label = ui::Label::create({20, 200, view->bounds().size.width - 40, 30});
    label->setText("Sign In");
    label->setTextAlignment(graphics::TextAlignment::Center);
    view->addSubview(label);
    setView(view);
}
