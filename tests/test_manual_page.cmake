# The manual page as man shows it in the C locale (a root shell, an ssh session, a server), where
# the page is written in ASCII, and in a UTF-8 locale: troff has nothing to warn of in either, and
# the C locale's page says all that the UTF-8 one says, each Japanese label given by its name
# instead of vanishing. The UTF-8 page names the window's title and every button by its caption.
#   cmake -DMAN=<man> -DPAGE=<tamapick.6.gz> -DLOTTERIES=<lotteries.h> -DWORK=<scratch folder> -P this file

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# One paragraph a line, so the two pages line up whatever their labels' widths; runs of spaces
# are one space, as a wide line leaves them after a sentence.
function(render out locale)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=MANOPT --unset=MANROFFOPT --unset=MAN_KEEP_FORMATTING
      LC_ALL=${locale} MANWIDTH=1000 ${MAN} --warnings -l ${PAGE}
    RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(SEND_ERROR "man in the locale ${locale} (status ${result}) warns:\n${warnings}")
  endif()
  string(REGEX REPLACE " +" " " page "${page}")
  string(REGEX REPLACE " \n" "\n" page "${page}")
  file(WRITE ${WORK}/${locale}.txt "${page}")
  set(${out} "${page}" PARENT_SCOPE)
endfunction()

render(ascii_page C)
render(utf8_page C.UTF-8)

set(captions "ほしだま★")
file(STRINGS ${LOTTERIES} rows REGEX "^ *{\"[^\"]+\", \"[^\"]+\", \"[^\"]+\",")
foreach(row IN LISTS rows)
  string(REGEX MATCH "^ *{\"[^\"]+\", \"[^\"]+\", \"([^\"]+)\"," row "${row}")
  list(APPEND captions "${CMAKE_MATCH_1}")
endforeach()
foreach(caption IN LISTS captions)
  string(FIND "${utf8_page}" "${caption}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "the manual page does not name \"${caption}\"")
  endif()
endforeach()

# The UTF-8 page in ASCII: typographic quotes and dashes become their ASCII forms, and every
# Japanese character a "?". Each "ロト6 (Loto 6)", now "??6 (Loto 6)", is then what the C
# locale's page should say, "Loto 6"; a label that vanishes there, or has no name, leaves the
# pages different.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 iconv -f UTF-8 -t ASCII//TRANSLIT
  INPUT_FILE ${WORK}/C.UTF-8.txt OUTPUT_VARIABLE transliterated RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "iconv could not write the UTF-8 page in ASCII")
endif()
string(REGEX REPLACE "[A-Za-z0-9?]*\\?[A-Za-z0-9?]* \\(([^)]*[A-Za-z][^)]*)\\)" "\\1" named "${transliterated}")
file(WRITE ${WORK}/C.UTF-8-named.txt "${named}")
# diff writes the difference to the test's output as it is.
execute_process(COMMAND diff -u C.txt C.UTF-8-named.txt WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(SEND_ERROR "in the C locale the page does not say what it says in C.UTF-8 with each Japanese "
    "label given by its name (the difference above: + the UTF-8 page, each Japanese character a ?)")
endif()
