#pragma once
// The end of the program that the system asked for (a signal: a logout, a shutdown), from the
// moment it is read: nothing new starts then, a generation run least of all, whatever box was
// open when it came and whatever a closed box lets its caller go on to.
namespace Funcoes {

void marcarProgramaEncerrando();
bool programaEncerrando();

}  // namespace Funcoes
