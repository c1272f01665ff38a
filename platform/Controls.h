#pragma once
// The Qt widgets behind a template's controls, with the classic dialog
// behaviour that Qt's own widgets lack.

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRadioButton>
#include <QString>

#include <functional>

class QAccessibleInterface;
class RadioGroup;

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

    /// What Copy puts on the clipboard: the selection, and from a read-only
    /// box (one that shows a result) without the blanks that pad it for
    /// show, so that the number pastes as a number; or, when the window
    /// gives one, its own rule's answer for the selection.
    QString CopiedText() const;
    std::function<QString(const QString& selected)> copiedText;
    /// Ctrl+C, Ctrl+Insert and the edit menu's Copy.
    void CopySelection() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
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

    /// The group of the run this button belongs to, or null.
    RadioGroup* Group() const { return m_group; }

  protected:
    void nextCheckState() override;

  private:
    friend class RadioGroup;
    QPointer<RadioGroup> m_group;
};

/// The radio buttons of one run, as one group that assistive technology
/// can name. The buttons stay the window's own children; the group only
/// tells a screen reader which buttons belong together and what they are
/// for (the description they share).
class RadioGroup : public QObject {
  public:
    explicit RadioGroup(QWidget* window) : QObject(window) {}

    void Add(RadioControl* radio);
    void SetName(const QString& name) { m_name = name; }
    const QString& Name() const { return m_name; }
    /// The buttons still alive, in template order.
    QList<RadioControl*> Buttons() const;

  private:
    QString m_name;
    QList<QPointer<RadioControl>> m_buttons;
};

/// What a screen reader sees of the radio buttons, their groups and the
/// windows that hold them, or null for any other object. A window lists a
/// group where its first button stands, and the group lists its buttons.
/// Qt's own interface would call a button whose exclusivity is ours a
/// check box, and its bridge to AT-SPI has no way to say "member of".
QAccessibleInterface* CreateRadioAccessible(QObject* object);
/// The interface of a window whose radio runs are grouped.
QAccessibleInterface* CreateGroupedWindowAccessible(QWidget* window);
/// Called in a constructor once its bases are built: Qt asks for an object's interface as
/// soon as its base class sets a text, before the object is what it will
/// be, and keeps that interface. Drop such an early one, so that the next
/// query gets ours.
void DropEarlyAccessible(QObject* object);
