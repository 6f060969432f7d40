# The release's notes, from the same CHANGELOG entry that gives the release date
# (cmake/ReleaseDate.cmake): the top entry's bullets ("  * ", continued on lines indented further)
# become the items of one list, and any text before the first bullet a paragraph above it.
#   TAMAPICK_RELEASE_NOTES_XML   an AppStream <description> of them, XML-escaped
# CHANGELOG is a configure dependency already (cmake/ReleaseDate.cmake).
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG tamapick_changelog)

# The top entry: after its heading line, every line that is empty or indented, up to the next
# heading (a line that starts at the margin).
string(FIND "${tamapick_changelog}" "\n" tamapick_heading_end)
string(SUBSTRING "${tamapick_changelog}" ${tamapick_heading_end} -1 tamapick_entry)
string(REGEX MATCH "^(\n([ \t][^\n]*)?)*" tamapick_entry "${tamapick_entry}")

string(REPLACE "&" "&amp;" tamapick_entry "${tamapick_entry}")
string(REPLACE "<" "&lt;" tamapick_entry "${tamapick_entry}")
string(REPLACE ">" "&gt;" tamapick_entry "${tamapick_entry}")
# Each bullet starts with a mark no text holds; then the lines run together, as a reader reads them.
string(ASCII 1 tamapick_bullet)
string(REGEX REPLACE "\n[ \t]*\\*[ \t]+" "${tamapick_bullet}" tamapick_entry "${tamapick_entry}")
string(REGEX REPLACE "[ \t\n]+" " " tamapick_entry "${tamapick_entry}")
string(REPLACE " ${tamapick_bullet}" "${tamapick_bullet}" tamapick_entry "${tamapick_entry}")
string(STRIP "${tamapick_entry}" tamapick_entry)

string(FIND "${tamapick_entry}" "${tamapick_bullet}" tamapick_first_bullet)
if(tamapick_first_bullet EQUAL -1)
  message(FATAL_ERROR "CHANGELOG's top entry has no bullet (\"  * \"): the release's notes are made from them")
endif()
string(SUBSTRING "${tamapick_entry}" 0 ${tamapick_first_bullet} tamapick_intro)
math(EXPR tamapick_first_bullet "${tamapick_first_bullet} + 1")
string(SUBSTRING "${tamapick_entry}" ${tamapick_first_bullet} -1 tamapick_items)
set(tamapick_indent "\n      ")
string(REPLACE "${tamapick_bullet}" "</li>${tamapick_indent}    <li>" tamapick_items "${tamapick_items}")
set(TAMAPICK_RELEASE_NOTES_XML "<description>")
string(STRIP "${tamapick_intro}" tamapick_intro)
if(tamapick_intro)
  string(APPEND TAMAPICK_RELEASE_NOTES_XML "${tamapick_indent}  <p>${tamapick_intro}</p>")
endif()
string(APPEND TAMAPICK_RELEASE_NOTES_XML
  "${tamapick_indent}  <ul>${tamapick_indent}    <li>${tamapick_items}</li>${tamapick_indent}  </ul>"
  "${tamapick_indent}</description>")
