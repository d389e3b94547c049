#pragma once
#include <functional>
#include <string>

namespace tce {

// Kinds of the modal message dialog, in this order.
enum class TipoIconeMsg { Error, Warning, Information, Confirmation };

// Which label of the window a text goes to.
enum class ProgressLabel { Info, Qtd };

// Everything the engine asks of the window. The Qt window implements it with its dialogs and
// widgets; tests implement it with a scripted fake. A run beside the window reaches it through
// InterfaceEntreThreads, which takes every call to the window's thread.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal message with a single OK button; returns when it is closed.
    virtual void showMessage(const std::string& text, TipoIconeMsg kind) = 0;
    // The same message shown without waiting for it where the window runs beside the caller;
    // `closed` runs on the window's thread once it is closed. Every later dialog comes after it
    // is closed, and waitForOpenMessage waits for that. Where the caller is the window's thread,
    // the message is shown and closed before this returns.
    virtual void showMessageWithoutWaiting(const std::string& text, TipoIconeMsg kind,
                                           const std::function<void()>& closed) {
        showMessage(text, kind);
        if (closed)
            closed();
    }
    // Returns once a message shown without waiting has been closed.
    virtual void waitForOpenMessage() {}
    // A modal yes/no question; true for "Sim".
    virtual bool askYesNo(const std::string& text, TipoIconeMsg kind) = 0;
    // A modal yes/no question in a plain message box with its own caption (such as "Atenção");
    // true for "Sim". Unless a window says otherwise it is asked as a confirmation.
    virtual bool askYesNoWithCaption(const std::string& /*caption*/, const std::string& text) {
        return askYesNo(text, TipoIconeMsg::Confirmation);
    }

    // Progress bar and its two labels; each change is painted at once.
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void setLabel(ProgressLabel label, const std::string& text) = 0;
};

} // namespace tce
