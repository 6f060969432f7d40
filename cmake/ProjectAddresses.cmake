# The project's addresses, from the one file that holds them: debian/upstream/metadata (Debian's
# upstream metadata, DEP-12). Everything that shows an address is made from these variables:
#   TAMAPICK_HOMEPAGE_URL    the project's home, its repository's page (Repository-Browse)
#   TAMAPICK_BUGS_URL        where its bugs are tracked (Bug-Database)
#   TAMAPICK_BUG_SUBMIT_URL  where a new bug is reported (Bug-Submit)
#   TAMAPICK_SOURCE_URL      its source, for git clone (Repository)
# Debian's tools read debian/control and debian/copyright as they stand, so the addresses there
# are held against these: configuring stops when one differs.
# Included by the build; the Windows scripts run it to read the addresses as shell assignments:
#   cmake -P cmake/ProjectAddresses.cmake      prints homepage=..., bugs=..., bug_submit=..., source=...

get_filename_component(tamapick_top "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(tamapick_metadata "${tamapick_top}/debian/upstream/metadata")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${tamapick_metadata}" "${tamapick_top}/debian/control" "${tamapick_top}/debian/copyright")

function(tamapick_read_field out file field)
  file(STRINGS "${file}" line REGEX "^${field}: " LIMIT_COUNT 1)
  string(REGEX REPLACE "^${field}: *" "" value "${line}")
  string(STRIP "${value}" value)
  if(value STREQUAL "")
    message(FATAL_ERROR "${file} has no ${field} field")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

tamapick_read_field(TAMAPICK_HOMEPAGE_URL "${tamapick_metadata}" Repository-Browse)
tamapick_read_field(TAMAPICK_BUGS_URL "${tamapick_metadata}" Bug-Database)
tamapick_read_field(TAMAPICK_BUG_SUBMIT_URL "${tamapick_metadata}" Bug-Submit)
tamapick_read_field(TAMAPICK_SOURCE_URL "${tamapick_metadata}" Repository)

foreach(check IN ITEMS
    "control;Homepage;TAMAPICK_HOMEPAGE_URL" "control;Vcs-Browser;TAMAPICK_HOMEPAGE_URL"
    "control;Vcs-Git;TAMAPICK_SOURCE_URL" "copyright;Source;TAMAPICK_HOMEPAGE_URL"
    "copyright;Upstream-Contact;TAMAPICK_BUGS_URL")
  list(GET check 0 file)
  list(GET check 1 field)
  list(GET check 2 variable)
  tamapick_read_field(found "${tamapick_top}/debian/${file}" ${field})
  if(NOT found STREQUAL "${${variable}}")
    message(FATAL_ERROR "debian/${file}'s ${field} is \"${found}\", but debian/upstream/metadata "
      "gives \"${${variable}}\": the addresses are kept there, and the other files follow it")
  endif()
endforeach()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo
    "homepage=${TAMAPICK_HOMEPAGE_URL}\nbugs=${TAMAPICK_BUGS_URL}\nbug_submit=${TAMAPICK_BUG_SUBMIT_URL}\nsource=${TAMAPICK_SOURCE_URL}")
endif()
