#pragma once
// A window's control by its object name, for tests that drive the window as a user would.
#include <QObject>
#include <stdexcept>
#include <string>

template <class T>
T* filho(const QObject& janela, const char* nome) {
    T* w = janela.findChild<T*>(QString::fromLatin1(nome));
    if (!w) throw std::logic_error(std::string("no control named ") + nome);
    return w;
}
