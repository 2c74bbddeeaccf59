#pragma once

class QWidget;

// Every tool button inside the container marks a pop-up menu it carries with a small
// filled triangle in its lower right corner (sized by its shorter side), navy while enabled and
// grey while disabled, in place of the style's own menu arrow. A button whose arrow is a part of
// its own (the split button) keeps that arrow. Buttons added to the container later are not marked.
void MarkMenuButtons(QWidget& container);
