// The application shell: registers the carried font, loads Qt's German texts,
// applies the program's style from its resources and shows an exception that
// leaves an event handler in the standard error box; the program goes on.
#pragma once

#include <QApplication>
#include <functional>
#include <type_traits>

class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);

    // Loads ":/stil/<name>.qss" and ":/stil/<name>.farben" (the palette) on the Fusion base style.
    // When the style is missing, the error box says so and the standard look stays.
    bool StilSetzen(const QString& name);

    // Names the program to the desktop: its desktop entry ("farolin" for farolin.desktop) and, for every
    // window, the icon ":/ikone/<name>.svg" from the program's resources. False when the icon is missing.
    bool Ausweisen(const QString& name);

    // Loads Qt's German texts (Debian's qt6-translations-l10n); false when they are not installed.
    bool UebersetzungLaden();

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs a handler; an exception leaving it goes to the error box.
    static void Abgesichert(const std::function<void()>& handler);

    // Where errors are shown: a QMessageBox by default; tests record them instead.
    using FehlerAnzeige = std::function<void(const QString& text)>;
    static FehlerAnzeige SetFehlerAnzeige(FehlerAnzeige anzeige);
    static void FehlerZeigen(const QString& text);
};

// A signal's handler that runs under TApplication::Abgesichert: both windows connect their handlers so.
// A handler that takes no arguments ignores those of the signal.
template <class Handler>
auto Gesichert(Handler handler) {
    return [handler](auto&&... argumente) {
        TApplication::Abgesichert([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(argumente)...>)
                handler(argumente...);
            else
                handler();
        });
    };
}

// Sets a window title that shows exactly the given text (a file's path, say).
void TitelSetzen(QWidget* fenster, const QString& titel);

// Builds the palette of a style from "Rolle=#rrggbb" lines (roles as in QPalette::ColorRole);
// "Disabled.Rolle=#rrggbb" sets the colour for disabled controls; it comes after the plain role line.
QPalette PaletteAusText(const QString& text, const QPalette& basis);
