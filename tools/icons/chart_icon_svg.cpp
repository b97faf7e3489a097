// chart-icon-svg: writes the chart picture as SVG on standard output. The browser build
// runs it under node for the site's icon, the same picture as the window's and the
// desktop's.
#include <cstdio>
#include <string>

#include "icon/chart_icon.h"

int main() {
    const std::string svg = smith::icon::chartIconSvg();
    const bool written = std::fwrite(svg.data(), 1, svg.size(), stdout) == svg.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
