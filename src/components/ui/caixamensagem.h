#pragma once
// The real message box behind ui::showMessage; the program installs it at start-up.
namespace ui {
void instalaCaixaMensagem();
}
