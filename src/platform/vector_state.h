#pragma once
// Some library routines (Qt's string hash, its text measuring, its image fill) return with the upper
// halves of the processor's wide vector registers still in use. Until they are cleared, every switch
// between this program's own code (built for the x86-64 baseline, legacy SSE) and the C library's
// routines built for AVX (logarithm, exponential, memory copies) pays a state transition that can
// cost far more than the routine itself. Steps that run many such routines clear the state after
// those library calls. Nothing a program computes changes.
namespace platform {

// Marks the upper halves of the vector registers unused (vzeroupper) on a processor with AVX;
// nothing elsewhere. The registers' lower halves, all the program's own code uses, stay as they are.
void clearUpperVectorState();

// Whether the processor tells if the upper halves are in use (XGETBV with ECX = 1).
bool upperVectorStateKnown();
// Whether the upper halves are in use now; false where the processor does not tell.
bool upperVectorStateInUse();

} // namespace platform
