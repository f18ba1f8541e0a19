/*
 * Builds the field from an interface file and keeps its placeholder label in step with its text.
 * createWithCoder decodes the field, then adds the label and its observer, then applies the look.
 * The observer receives the field's own text-did-change notifications and passes whether the text
 * is now empty to the animation, while setText changes only the label's alpha. The notification
 * center holds the field only weakly and the destructor removes the registration, but a running
 * animation's completion keeps the field alive until the animation ends.
 */
#include "widgets/MultiLineFieldTextView.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"

namespace {

constexpr const char* DefaultPlaceholder = "Add comment here";

} // namespace

std::shared_ptr<MultiLineFieldTextView> MultiLineFieldTextView::createWithCoder(const ui::Coder& coder) {
    // The constructor is private, so std::make_shared cannot reach it; a plain new wrapped in a
    // shared_ptr is used instead.
    auto field = decode(std::shared_ptr<MultiLineFieldTextView>(new MultiLineFieldTextView()), coder);
    // Observing needs a shared reference to the field, so the placeholder comes after decoding.
    field->addPlaceholderLabel();
    field->setupView();
    return field;
}

MultiLineFieldTextView::~MultiLineFieldTextView() {
    // Removes the registration made under this field's address, which the test sees as the count
    // falling back by one.
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void MultiLineFieldTextView::setupView() {
    setTextColor(graphics::Color::darkGray());
    setTintColor(graphics::Color::accent());
    layer().setBorderColor(graphics::Color::lightGrey());
    layer().setBorderWidth(1);
    layer().setCornerRadius(8);
}

void MultiLineFieldTextView::addPlaceholderLabel() {
    using ui::LayoutAttribute;
    using ui::LayoutConstraint;
    using ui::LayoutRelation;

    // This starting rectangle is replaced once layout applies the constraints below.
    auto label = ui::Label::create({10, 5, frame().width() - 20, 20});
    m_placeholderLabel = label;
    label->setText(DefaultPlaceholder);
    label->setTextColor(graphics::Color::lightGrey());
    label->setFont(graphics::Font("HelveticaNeue-Italic", 12));
    label->setTextAlignment(graphics::TextAlignment::Left);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);

    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the field, which
    // is why this runs only after createWithCoder has wrapped it.
    auto self = std::static_pointer_cast<MultiLineFieldTextView>(shared_from_this());
    std::weak_ptr<MultiLineFieldTextView> weak = self;
    // The last argument limits delivery to this field's own notifications. The closure holds the
    // field weakly, so the center never keeps it alive.
    foundation::NotificationCenter::defaultCenter().addObserver(
        self, TextDidChangeNotification,
        [weak](const foundation::Notification& notification) {
            if (auto field = weak.lock())
                field->textFieldDidChange(notification);
        },
        self);

    addSubview(label);
    // The +8 and −8 constants give 8-point side insets: in a 300-point field the label sits at x 8
    // and is 300 − 16 = 284 wide.
    addConstraint(LayoutConstraint::create(label, LayoutAttribute::Left, LayoutRelation::Equal, self,
                                           LayoutAttribute::Left, 1, 8));
    addConstraint(LayoutConstraint::create(label, LayoutAttribute::Right, LayoutRelation::Equal, self,
                                           LayoutAttribute::Right, 1, -8));
    addConstraint(LayoutConstraint::create(label, LayoutAttribute::TopMargin, LayoutRelation::Equal, self,
                                           LayoutAttribute::TopMargin, 1, 5));
    // The height constraint sits on the label itself and fixes one 20-point line, whatever the
    // length of the text.
    label->addConstraint(LayoutConstraint::create(label, LayoutAttribute::Height, LayoutRelation::Equal,
                                                  nullptr, LayoutAttribute::NotAnAttribute, 1, 20));
}

void MultiLineFieldTextView::setPlaceholderText(const std::string& text) {
    m_placeholderLabel->setText(text);
}

void MultiLineFieldTextView::setText(const std::string& text) {
    TextView::setText(text);
    // Decides on text() as the base class stored it, not on the argument. Any non-empty text, even
    // one space, gives alpha 0. The transform is left alone, so a raised label stays raised.
    m_placeholderLabel->setAlpha(this->text().empty() ? 1 : 0);
}

bool MultiLineFieldTextView::isPlaceholderLabelVisible() const {
    // Visible means alpha is exactly 1. Because an animation sets the model value to its end at
    // once, this reports where the label is heading.
    return m_placeholderLabel->alpha() == 1;
}

void MultiLineFieldTextView::textFieldDidChange(const foundation::Notification& notification) {
    // The notification's object is the edited view; an object that is not a TextView is ignored.
    auto field = std::dynamic_pointer_cast<ui::TextView>(notification.object);
    if (!field)
        return;
    // Empty text passes true, so the label fades in at its home position; any text passes false,
    // so it fades out raised. This happens on every edit.
    animatePlaceholderLabelUpwards(field->text().empty());
}

void MultiLineFieldTextView::animatePlaceholderLabelUpwards(bool upwards) {
    // Copied so the animation closure holds the label itself and not the field.
    auto label = m_placeholderLabel;
    // The completion keeps the field alive until the animation is over.
    auto self = std::static_pointer_cast<MultiLineFieldTextView>(shared_from_this());
    // Both properties change in one block, so they share a single 0.3-second animation with no
    // delay.
    animateWithDurationAnimationsCompletion(
        PlaceholderAnimationDuration,
        [label, upwards] {
            if (upwards) {
                label->setAlpha(1);
                label->setTransform(graphics::AffineTransform::identity());
            } else {
                label->setAlpha(0);
                label->setTransform(graphics::AffineTransform::translation(0, -PlaceholderRise));
            }
        },
        [self](bool) { (void)self; });
}
