#pragma once
// What a help page offers and what it refers to: its anchors (<a name="..."> and id="...")
// and the targets of its links and pictures (href="...", src="..."), each with its line.

#include <set>
#include <string>
#include <vector>

struct HtmlReference {
    int line = 0;       // from 1
    std::string target; // as written, for example "h_comp.html#mc", "style.css", "#top"
};

struct HtmlPage {
    std::set<std::string> anchors;
    std::vector<HtmlReference> references;
};

HtmlPage ReadHtmlPage(const std::string& bytes);

// True for a target outside the help folder (a web address, mail, script).
bool IsExternalTarget(const std::string& target);
