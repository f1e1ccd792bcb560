#pragma once

class UiMessageListener;
class ZelString;

// Fills the "[%=name%]" references of a text with the page's variables,
// each asked of a listener by EVT_GET_VARIABLE with the list [name]: the
// host adds the value or replaces the name. Unanswered (or answered with an
// emptied list), a reference becomes its name. Values are not searched
// again, and from a "[%=" without its "%]" on the text stays as it is.
class VariableExpander {
public:
    static void Expand(ZelString& text, UiMessageListener& ask);
};
