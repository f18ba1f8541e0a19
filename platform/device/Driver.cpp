/*
 * Performs user gestures and inspections on the running application's key window. Most actions
 * read the screen into a ScreenReader and find an element by text, accessibility label, hint or
 * "#identifier". They then check by hit-testing that a tap at the element's centre reaches that
 * view, send the event and settle the device. Table rows not wholly on screen are first revealed
 * through their RowContainer. Each failure goes through fail(), which throws a DriverError
 * carrying a description of what is visible, so code after a fail call runs only when the check
 * passed.
 */
#include "device/Driver.h"

#include "device/Device.h"
#include "device/Renderer.h"
#include "device/ScreenReader.h"
#include "device/TerminalText.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/ImagePickerCameraViewController.h"
#include "ui/ImagePickerController.h"
#include "ui/ImagePickerEditViewController.h"
#include "ui/ImagePickerLibraryViewController.h"
#include "ui/RowContainer.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/Window.h"

#include <algorithm>
#include <cstdio>

namespace device {

namespace {

// The UTF-8 text split into code points, as a keyboard sends them one by one.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the UTF-8 sequence length: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four; any other byte, such as a stray continuation byte, is taken alone.
        // Example: "é" starts with 0xC3, whose top three bits are 110, so it is taken as two
        // bytes.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 1;
        // A sequence cut short at the end of the text is clamped, so substr never reads past the
        // end.
        length = std::min(length, text.size() - i);
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

bool related(const ui::View& a, const ui::View& b) {
    // Either direction counts: a hit on a subview of the target, or on a view that contains it,
    // still reaches the target.
    return a.isDescendantOfView(&b) || b.isDescendantOfView(&a);
}

// The row's cell when the whole of it is on screen and a tap at its middle reaches it: a finger taps
// such a row where it is, without scrolling the table first.
const Element* wholeRowOnScreen(const ScreenReader& reader, ui::Window& window, ui::View& container,
                                std::size_t row, std::size_t section) {
    // Only TableView containers are checked here; for other RowContainers this returns null and
    // the caller reveals the row instead.
    auto table = dynamic_cast<ui::TableView*>(&container);
    auto cell = table ? table->cellForRowAtIndexPath({row, section}) : nullptr;
    if (!cell)
        return nullptr;
    for (const auto& entry : reader.views()) {
        if (entry.view.lock() != cell)
            continue;
        auto whole = cell->convertRectToView(cell->bounds(), nullptr);
        // If the frame the reader reports is smaller than the cell's full rect in window
        // coordinates, beyond a 0.01 point tolerance, the row counts as partly hidden.
        if (entry.frame.height() < whole.height() - 0.01 || entry.frame.width() < whole.width() - 0.01)
            return nullptr;
        // Even a wholly shown row can be covered by another view at its centre; then the caller
        // reveals it instead of tapping in place.
        auto hit = window.hitTest(entry.frame.center());
        return hit && related(*hit, *cell) ? &entry : nullptr;
    }
    return nullptr;
}

} // namespace

Driver::Driver(Device& device) : m_device(device) {}

std::shared_ptr<ui::Window> Driver::window() const {
    auto window = m_device.window();
    if (!window)
        throw DriverError("no application window is on screen (is the application launched?)");
    return window;
}

ScreenReader Driver::read() const {
    auto window = this->window();
    // Brings the window's display up to date first, so the reader's frames and texts reflect the
    // latest changes.
    window->displayIfNeeded();
    return ScreenReader(*window);
}

void Driver::fail(const std::string& message) const {
    // The window is looked up directly rather than through window(), which would throw its own
    // error; with no window the message shows "(nothing)".
    std::string screen;
    if (auto window = m_device.window())
        screen = ScreenReader(*window).describe();
    throw DriverError(message + ". Visible:\n" + (screen.empty() ? "(nothing)\n" : screen));
}

const Element* Driver::find(const ScreenReader& reader, const std::string& text) const {
    // A leading '#' searches view identifiers only. Any other text picks the first element whose
    // text equals it, whose non-empty accessibility label equals it, or, when the element shows no
    // text, whose hint equals it. Empty text therefore matches only an element with empty text.
    if (!text.empty() && text[0] == '#') {
        auto name = text.substr(1);
        for (const auto& view : reader.views()) {
            if (view.identifier == name)
                return &view;
        }
        return nullptr;
    }
    for (const auto& element : reader.elements()) {
        if (element.text == text || (!text.empty() && element.accessibilityLabel == text) ||
            (element.text.empty() && !text.empty() && element.hint == text))
            return &element;
    }
    return nullptr;
}

void Driver::tapElement(const Element& element, const std::string& description) {
    // The element holds its view weakly; a view released since the read fails here instead of
    // being tapped.
    auto view = element.view.lock();
    auto window = this->window();
    if (!view)
        fail(description + " went away before it could be tapped");
    auto point = element.frame.center();
    // The tap is sent only if hit-testing at the centre lands on the element or a related view.
    // Otherwise the error names the covering view's class and, if it has any, its quoted text.
    auto hit = window->hitTest(point);
    if (!hit || !related(*hit, *view)) {
        std::string cover = hit ? hit->className() : std::string("nothing");
        if (hit && !hit->elementText().empty())
            cover += " " + TerminalText::quoted(hit->elementText());
        fail(description + " cannot be tapped: " + cover + " is over it");
    }
    window->sendTap(point);
    // Settling lets the navigation and animations started by the tap finish before the next
    // command.
    m_device.settle();
}

void Driver::tap(const std::string& text) {
    auto reader = read();
    auto element = find(reader, text);
    if (!element)
        fail("No visible element " + TerminalText::quoted(text));
    auto copy = *element;
    tapElement(copy, TerminalText::quoted(text));
}

void Driver::tapRow(std::size_t row, std::size_t section) {
    auto reader = read();
    // Only the first row container in the reader's order is used: each branch below either returns
    // or fails.
    for (const auto& entry : reader.views()) {
        auto view = entry.view.lock();
        auto container = std::dynamic_pointer_cast<ui::RowContainer>(view);
        if (!container)
            continue;
        if (auto shown = wholeRowOnScreen(reader, *window(), *view, row, section)) {
            auto copy = *shown;
            tapElement(copy, "row " + std::to_string(row) + " of section " + std::to_string(section));
            return;
        }
        // The row cannot be tapped where it is, so the container scrolls to it, the device
        // settles, and the screen is read again to find the cell's new frame.
        auto cell = container->revealRow(row, section);
        if (!cell)
            fail("No row " + std::to_string(row) + " in section " + std::to_string(section));
        m_device.settle();
        auto after = read();
        for (const auto& candidate : after.views()) {
            if (candidate.view.lock() == cell) {
                auto copy = candidate;
                tapElement(copy, "row " + std::to_string(row) + " of section " + std::to_string(section));
                return;
            }
        }
        fail("Row " + std::to_string(row) + " of section " + std::to_string(section) + " is not visible");
    }
    fail("No table is visible to tap row " + std::to_string(row));
}

void Driver::tapView(const std::shared_ptr<ui::View>& view, const std::string& description) {
    auto reader = read();
    for (const auto& candidate : reader.views()) {
        if (candidate.view.lock() == view) {
            auto copy = candidate;
            tapElement(copy, description);
            return;
        }
    }
    fail(description + " is not visible");
}

void Driver::swipeDelete(std::size_t row, std::size_t section) {
    auto name = "row " + std::to_string(row) + " of section " + std::to_string(section);
    auto reader = read();
    for (const auto& entry : reader.views()) {
        auto container = std::dynamic_pointer_cast<ui::RowContainer>(entry.view.lock());
        if (!container)
            continue;
        // Unlike tapRow, the row is revealed first even when it is already fully on screen.
        auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(container->revealRow(row, section));
        if (!cell)
            fail("No " + name);
        m_device.settle();
        auto after = read();
        auto shown = std::find_if(after.views().begin(), after.views().end(),
                                  [&](const Element& candidate) { return candidate.view.lock() == cell; });
        if (shown == after.views().end())
            fail(name + " is not visible");
        // The swipe goes to the cell's centre. The Delete button is looked up only after the swipe
        // has settled.
        window()->sendSwipe(ui::SwipeDirection::Left, shown->frame.center());
        m_device.settle();
        auto button = cell->deleteConfirmationButton();
        if (!button)
            fail("A swipe on " + name + " reveals no Delete action");
        // tapView reads the screen again, so the button's frame is current and hit-testing checks
        // that nothing covers it.
        tapView(button, "the Delete action of " + name);
        return;
    }
    fail("No table is visible to delete row " + std::to_string(row));
}

std::shared_ptr<ui::ImagePickerController> Driver::imagePicker() const {
    // Searched from the most recently presented controller backwards, so the topmost picker is
    // returned.
    auto presented = window()->presentedViewControllers();
    for (auto it = presented.rbegin(); it != presented.rend(); ++it) {
        if (auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(*it))
            return picker;
    }
    return nullptr;
}

void Driver::pickPhoto(const std::string& name) {
    auto picker = imagePicker();
    if (!picker)
        fail("No image picker is shown to pick the photo " + TerminalText::quoted(name));
    auto library =
        std::dynamic_pointer_cast<ui::ImagePickerLibraryViewController>(picker->topViewController());
    if (!library)
        fail("The image picker does not show the photo library");
    const auto& names = library->photoNames();
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        fail("The photo library has no photo " + TerminalText::quoted(name));
    // Photo names are taken to line up with the rows of section 0, so the index of the name is the
    // row revealed.
    auto cell = library->tableView()->revealRow(static_cast<std::size_t>(found - names.begin()), 0);
    m_device.settle();
    tapView(cell, "the photo " + TerminalText::quoted(name));
    // If the tap leads to an edit step, its Choose button confirms the photo.
    if (std::dynamic_pointer_cast<ui::ImagePickerEditViewController>(picker->topViewController()))
        tap("Choose");
}

void Driver::capturePhoto() {
    auto picker = imagePicker();
    if (!picker)
        fail("No image picker is shown to take a photo with");
    if (!std::dynamic_pointer_cast<ui::ImagePickerCameraViewController>(picker->topViewController()))
        fail("The image picker does not show the camera");
    tap(ui::ImagePickerCameraViewController::ShutterTitle);
    // As with a library pick, an edit step after the shutter is confirmed with its Use Photo
    // button.
    if (std::dynamic_pointer_cast<ui::ImagePickerEditViewController>(picker->topViewController()))
        tap("Use Photo");
}

void Driver::type(const std::string& text) {
    auto window = this->window();
    // Each code point is sent on its own, and the loop runs until idle between them, so reactions
    // to one character are in place before the next. The first responder is looked up again for
    // each character. A "\n" presses return instead of inserting text.
    for (const auto& character : characters(text)) {
        auto input = std::dynamic_pointer_cast<ui::TextInput>(window->firstResponder());
        if (!input)
            fail("Nothing is being edited to type " + TerminalText::quoted(text) + " into");
        if (character == "\n")
            input->pressReturn();
        else
            input->insertText(character);
        m_device.runLoop().runUntilIdle();
    }
    // One full settle at the end lets animations started while typing finish.
    m_device.settle();
}

bool Driver::isEditingSecureText() const {
    auto window = m_device.window();
    // With no window this returns false instead of throwing.
    auto field = window ? std::dynamic_pointer_cast<ui::TextField>(window->firstResponder()) : nullptr;
    return field && field->isSecureTextEntry();
}

void Driver::clear() {
    auto input = std::dynamic_pointer_cast<ui::TextInput>(window()->firstResponder());
    if (!input)
        fail("Nothing is being edited to clear");
    input->clearText();
    m_device.settle();
}

void Driver::pressReturn() {
    auto input = std::dynamic_pointer_cast<ui::TextInput>(window()->firstResponder());
    if (!input)
        fail("Nothing is being edited to press return in");
    input->pressReturn();
    m_device.settle();
}

void Driver::backspace(int count) {
    // A count of zero or less deletes nothing and only settles.
    for (int i = 0; i < count; ++i) {
        auto input = std::dynamic_pointer_cast<ui::TextInput>(window()->firstResponder());
        if (!input)
            fail("Nothing is being edited to delete from");
        input->deleteBackward();
        m_device.runLoop().runUntilIdle();
    }
    m_device.settle();
}

void Driver::swipe(ui::SwipeDirection direction, const std::string& target) {
    auto window = this->window();
    // Without a target, the swipe goes to the centre of the window.
    graphics::Point point = window->bounds().center();
    if (!target.empty()) {
        auto reader = read();
        auto element = find(reader, target);
        if (!element)
            fail("No visible element " + TerminalText::quoted(target) + " to swipe on");
        point = element->frame.center();
    }
    window->sendSwipe(direction, point);
    m_device.settle();
}

void Driver::back() {
    auto reader = read();
    for (const auto& element : reader.elements()) {
        // The first element of kind "back" in reading order is tapped.
        if (element.kind == "back") {
            auto copy = element;
            tapElement(copy, "the back button");
            return;
        }
    }
    fail("No back button is visible");
}

void Driver::selectTab(const std::string& title) {
    auto reader = read();
    for (const auto& element : reader.elements()) {
        if (element.kind == "tab" && element.text == title) {
            auto copy = element;
            tapElement(copy, "the tab " + TerminalText::quoted(title));
            return;
        }
    }
    fail("No tab " + TerminalText::quoted(title));
}

std::shared_ptr<ui::AlertController> Driver::alert() const {
    // Only the topmost presented controller is checked, so an alert below another presented
    // controller is not reported.
    auto presented = window()->presentedViewControllers();
    if (presented.empty())
        return nullptr;
    return std::dynamic_pointer_cast<ui::AlertController>(presented.back());
}

bool Driver::hasAlert() const {
    return static_cast<bool>(alert());
}

std::string Driver::alertTitle() const {
    auto alert = this->alert();
    if (!alert)
        fail("No alert is shown");
    return alert->title();
}

std::string Driver::alertMessage() const {
    auto alert = this->alert();
    if (!alert)
        fail("No alert is shown");
    return alert->message();
}

std::vector<std::string> Driver::alertActions() const {
    auto alert = this->alert();
    if (!alert)
        fail("No alert is shown");
    std::vector<std::string> titles;
    for (const auto& action : alert->actions())
        titles.push_back(action->title());
    return titles;
}

void Driver::tapAlertAction(const std::string& title) {
    auto alert = this->alert();
    if (!alert)
        fail("No alert is shown to tap " + TerminalText::quoted(title));
    auto reader = read();
    // Buttons are matched by title and must appear among the visible elements. With duplicate
    // titles, the first button found on screen is tapped.
    for (const auto& button : alert->actionButtons()) {
        if (button->currentTitle() != title)
            continue;
        for (const auto& element : reader.elements()) {
            if (element.view.lock() == button) {
                auto copy = element;
                tapElement(copy, "the alert action " + TerminalText::quoted(title));
                return;
            }
        }
    }
    fail("The alert " + TerminalText::quoted(alert->title()) + " has no action " +
         TerminalText::quoted(title));
}

void Driver::wait(double seconds) {
    auto& loop = m_device.runLoop();
    // On the manual clock, time jumps ahead at once before pending work runs. On the system clock,
    // this call only runs the work already due.
    if (loop.isManual())
        loop.advance(seconds);
    loop.runUntilIdle();
}

std::string Driver::describeScreen() const {
    return read().describe();
}

void Driver::screenshot(const std::string& path) const {
    // The window is drawn at Device::Scale, two pixels per point.
    if (!Renderer(Device::Scale).writePng(*window(), path))
        fail("Cannot save a screenshot to " + TerminalText::quoted(path));
}

bool Driver::isVisible(const std::string& text) const {
    auto reader = read();
    // "#name" needs at least one character after '#' to be an identifier lookup. Any other text, a
    // lone "#" included, is searched as a substring of element texts, unlike find's exact match.
    if (text.size() > 1 && text[0] == '#')
        return find(reader, text) != nullptr;
    return std::any_of(reader.elements().begin(), reader.elements().end(),
                       [&](const Element& element) { return element.text.find(text) != std::string::npos; });
}

void Driver::expect(const std::string& text) const {
    if (!isVisible(text))
        fail("Expected to see " + TerminalText::quoted(text));
}

std::vector<Element> Driver::visibleElements() const {
    return read().elements();
}

std::shared_ptr<ui::View> Driver::findView(const std::string& name) const {
    auto reader = read();
    auto element = find(reader, name);
    if (!element)
        fail("No visible view " + TerminalText::quoted(name));
    // Returned through the element's weak reference to the view.
    return element->view.lock();
}

} // namespace device
