#pragma once

#include "graphics/Geometry.h"
#include "ui/TextViewDelegate.h"
#include "ui/ViewController.h"
#include "widgets/EditingScrollPosition.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Label;
class ScrollView;
} // namespace ui
class MultiLineFieldTextView;

// What the stand-alone activate and update screens share: a location field, a status field of at most
// 60 characters with a characters-left counter, a scroll view that makes room for the keyboard, the
// question before a filled-in location is edited, and the checks before the outcome is sent (a location
// is required; an empty status is confirmed first). Each twin says what it sends.
class LocationStatusViewController : public ui::ViewController, public ui::TextViewDelegate {
public:
    static constexpr std::uint64_t MaximumStatusLength = 60;

    // Outlets.
    std::shared_ptr<MultiLineFieldTextView> statusField() const { return m_statusField.lock(); }
    std::shared_ptr<ui::Label> charsRemainingLabel() const { return m_charsRemainingLabel.lock(); }
    std::shared_ptr<MultiLineFieldTextView> locationField() const { return m_locationField.lock(); }
    std::shared_ptr<ui::ScrollView> scrollView() const { return m_scrollView.lock(); }

    // The location given at creation.
    const std::string& location() const { return m_location; }
    void setLocation(const std::string& location) { m_location = location; }
    // True once the student has said "Yes" to editing a filled-in location; never reset.
    bool fromLocationAlert() const { return m_fromLocationAlert; }
    void setFromLocationAlert(bool confirmed) { m_fromLocationAlert = confirmed; }
    graphics::Point scrollViewStartOffset() const { return m_editingScroll.startOffset(); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    bool textViewShouldBeginEditing(const std::shared_ptr<ui::TextView>& textView) override;
    void textViewDidBeginEditing(const std::shared_ptr<ui::TextView>& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(const std::shared_ptr<ui::TextView>& textView,
                                                        ui::TextRange range,
                                                        const std::string& text) override;
    void textViewDidChange(const std::shared_ptr<ui::TextView>& textView) override;

    // The "Yes" of the location question: edit the location from now on without asking.
    void textViewEditYes();
    // A tap on the scroll view: back to the offset from before editing, and no keyboard.
    void resignAllKeyboards();
    bool isAcceptableTextLength(std::uint64_t length) const { return length <= MaximumStatusLength; }

    bool bindOutlet(const std::string& name, const std::shared_ptr<foundation::Object>& object) override;
    ui::ActionHandler actionNamed(const std::string& name) override;

protected:
    LocationStatusViewController() = default;
    // Title (the class title) and location, as the creators of both twins set them.
    void setUp(const std::string& classTitle, const std::string& location);

    // The status the status field starts with.
    virtual std::string givenStatus() const { return {}; }
    // Called after every change of either field.
    virtual void fieldsDidChange() {}
    // Sends the screen's outcome with the fields as they stand.
    virtual void send() = 0;

    // The fields' texts as they stand, untrimmed.
    std::string locationText() const;
    std::string statusText() const;

    // The post or update button: a location is required, and an empty status is confirmed first.
    void checkAndSend();

private:
    void showCharactersRemaining();
    void askBeforeEditingLocation();

    std::weak_ptr<MultiLineFieldTextView> m_statusField;
    std::weak_ptr<ui::Label> m_charsRemainingLabel;
    std::weak_ptr<MultiLineFieldTextView> m_locationField;
    std::weak_ptr<ui::ScrollView> m_scrollView;
    std::string m_location;
    bool m_fromLocationAlert = false;
    EditingScrollPosition m_editingScroll;
};
