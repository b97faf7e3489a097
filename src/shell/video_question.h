// The installer's question, asked on the PC's console where a program starts without a
// usable vq.cfg and may write one (the workbench), in place of the configuration error
// page. Its words and choices are dirovo's (prompts/adapter_question.h).
#pragma once

namespace smith {

// Whether a choice also gives the PC its card, as --adapter auto's card is the one vq.cfg
// names. Set by main before the program runs; off until then.
void letCardFollowTheAnswer(bool follows);

// The deciding letter of vq.cfg when it names a configuration. Else the question, a key
// for an answer: a choice's number writes vq.cfg as dirovo does and gives its letter;
// Escape, Enter or Q write nothing and end the program (exit code 0). A vq.cfg that
// cannot be written ends it with the DOS run-time error of one that cannot be created.
char videoConfigLetterOrAnswer();

}  // namespace smith
