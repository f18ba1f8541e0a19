#pragma once

#include "device/DriverError.h"
#include "device/Element.h"
#include "ui/ViewTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class AlertController;
class ImagePickerController;
class View;
class Window;
} // namespace ui

namespace device {

class Device;
class ScreenReader;

// How tests, scripts and the interactive shell use the application: every action goes the real way
// (hit-testing, recognisers, controls, the first responder's delegate) and ends with the application
// settled: the loop idle, pool work included, and the animations it started finished on the clock.
// Only wait() moves the clock further.
//
// Finding: `tap` needs a visible element whose whole text (or accessibility label, or an empty field's
// placeholder) equals the text, and takes the first in screen order; "#name" finds a view by its
// identifier (the outlet or id from its interface file). `expect` holds when a visible element's text
// contains the text. Failures throw DriverError naming what was looked for and what is visible.
class Driver {
public:
    explicit Driver(Device& device);

    void tap(const std::string& text);
    void tapRow(std::size_t row, std::size_t section = 0);
    // Swipes left over the row and taps the Delete action the swipe reveals.
    void swipeDelete(std::size_t row, std::size_t section = 0);
    // In the image picker on screen: picks the library photo of that name (its row, then "Choose" when
    // the picker asks to move and scale), or takes a picture with the camera ("Take Photo", then
    // "Use Photo").
    void pickPhoto(const std::string& name);
    void capturePhoto();
    // Types character by character through the first responder; a refused character is dropped, as a
    // phone does. "\n" is the return key.
    void type(const std::string& text);
    // Whether what is typed now goes into a secure text field (a password), which no record keeps.
    bool isEditingSecureText() const;
    void clear();
    void pressReturn();
    void backspace(int count = 1);
    // Swipes over the element with that text, or over the middle of the screen.
    void swipe(ui::SwipeDirection direction, const std::string& target = "");
    void back();
    void selectTab(const std::string& title);

    bool hasAlert() const;
    std::string alertTitle() const;
    std::string alertMessage() const;
    std::vector<std::string> alertActions() const;
    void tapAlertAction(const std::string& title);

    void wait(double seconds);

    std::string describeScreen() const;
    // Saves the screen as the renderer draws it now, as a PNG file.
    void screenshot(const std::string& path) const;
    // Holds when a visible element's text contains the text, or the view "#name" is visible.
    void expect(const std::string& text) const;
    bool isVisible(const std::string& text) const;
    std::vector<Element> visibleElements() const;
    std::shared_ptr<ui::View> findView(const std::string& name) const;
    template <typename T>
    std::shared_ptr<T> findViewAs(const std::string& name) const {
        auto view = std::dynamic_pointer_cast<T>(findView(name));
        if (!view)
            throw DriverError("\"" + name + "\" is not of the expected kind");
        return view;
    }

private:
    std::shared_ptr<ui::Window> window() const;
    ScreenReader read() const;
    const Element* find(const ScreenReader& reader, const std::string& text) const;
    std::shared_ptr<ui::AlertController> alert() const;
    std::shared_ptr<ui::ImagePickerController> imagePicker() const;
    void tapView(const std::shared_ptr<ui::View>& view, const std::string& description);
    void tapElement(const Element& element, const std::string& description);
    [[noreturn]] void fail(const std::string& message) const;

    Device& m_device;
};

} // namespace device
