// A message to the user from code that knows no window: the window shows it in a
// message box, the command line prints it. Without a receiver it goes to stderr.
#pragma once

#include <functional>
#include <string>

using MeldungsEmpfaenger = std::function<void(const std::string& text)>;

// Returns the receiver that was set before.
MeldungsEmpfaenger SetMeldungsEmpfaenger(MeldungsEmpfaenger empfaenger);
void ShowMessage(const std::string& text);
