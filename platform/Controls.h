#pragma once
// The Qt widgets behind a template's controls, with the classic dialog
// behaviour that Qt's own widgets lack.

#include <QLineEdit>
#include <QRadioButton>

#include <functional>

/// A single-line edit box. Digits-only boxes filter what is typed, never
/// what is pasted; a box without auto-scroll takes no more typing once its
/// text fills the box; a length limit stops typing, never the program's
/// own texts.
class EditControl : public QLineEdit {
public:
    EditControl(bool digitsOnly, bool autoScroll, QWidget* parent);

    /// At most this many characters can be typed; 0 means no limit.
    void SetTypingLimit(int maxChars) { m_maxTyped = maxChars; }
    int TypingLimit() const { return m_maxTyped; }

    /// Width in pixels available to text inside the border and margins.
    int InnerTextWidth() const;

    /// A read-only box cannot be scrolled by typing, and a right-aligned
    /// number that overruns it loses its leading digits and minus sign.
    /// Shrink the box's font until its whole text shows.
    void ShrinkTextToFit();

    std::function<void(bool gained)> onFocusChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool AcceptsTyped(const QString& typed) const;

    bool m_digitsOnly;
    bool m_autoScroll;
    int m_maxTyped = 0;
};

/// A radio button that checks itself when clicked and never unchecks
/// itself; the dialog unchecks the rest of its group. Qt's auto-exclusive
/// buttons cannot leave a group with nothing checked, which a write of -1
/// needs.
class RadioControl : public QRadioButton {
public:
    RadioControl(const QString& text, QWidget* parent);

protected:
    void nextCheckState() override;
};
