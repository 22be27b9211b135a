/*
 * Turns gaining and losing first responder into one callback, skipped while unset.
 */
#include "ui/diagnosis/KSDiagDescTextView.h"

void KSDiagDescTextView::didBecomeFirstResponder() {
    if (onEditingChanged) onEditingChanged(true);
}

void KSDiagDescTextView::didResignFirstResponder() {
    if (onEditingChanged) onEditingChanged(false);
}
