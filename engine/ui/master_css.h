/*
 * Holds the CSS text that PageContainer loads into its litehtml context when it is constructed, so
 * the rules are in place before a page is parsed.
 */
#pragma once
// The default style sheet of the web view: how HTML elements look before a page styles them.

namespace engine::ui {

// Everything up to the closing delimiter is CSS, so a C++ comment placed inside would become part
// of the sheet. Margins in em follow the element's own font size: where the body text is 16 px, h1
// is 32 px with margins of about 21 px. The rule for nested ul elements wins over the plain ul
// rule because its selector is more specific, which removes their margins and changes the marker.
// Bold text matters beyond the sheet, since PageContainer::create_font() chooses its font file by
// the weight that results.
inline constexpr const char* MASTER_CSS = R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, h1, h2, h3, h4, h5, h6, ol, p,
ul, center, pre, header, footer, section, article, nav, aside, main, figure, figcaption
  { display: block; }
head, style, script, title, meta, link, base { display: none; }
html { background-color: transparent; }
body { margin: 8px; color: black; }
p, blockquote, figure, dl { margin-top: 1em; margin-bottom: 1em; }
blockquote { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
ul, ol { margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }
a { color: #0645ad; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
span, font { display: inline; }
br { display: block; }
hr { display: block; margin-top: 0.5em; margin-bottom: 0.5em; border-style: solid;
     border-width: 1px; border-color: gray; }
center { text-align: center; }
pre { white-space: pre; font-family: monospace; margin-top: 1em; margin-bottom: 1em; }
table { display: table; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
)css";

} // namespace engine::ui
