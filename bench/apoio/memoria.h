#pragma once
// Peak resident memory of the process, measured per stretch of work: the kernel's high-water
// mark can be put back to the current size, so each round has a peak of its own.
namespace bench {

// Puts the high-water mark back to the memory in use now (no effect where the kernel refuses).
void zerarPico();
// Highest resident memory since the last zerarPico (or since the start), in MB.
double picoMb();

}  // namespace bench
