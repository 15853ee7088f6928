# Reads the project's CHANGELOG.md: the newest release for the build, and the
# whole file as a Debian changelog (changelog.gz) for the package. As a script:
#   cmake -DSOURCE=CHANGELOG.md -DOUTPUT=changelog.gz -DPACKAGE=rideridu
#         -DMAINTAINER="Name <address>" -P changelog.cmake
# SPDX-License-Identifier: MIT

# Separators that no changelog holds: between a release's fields, between its
# items, and in place of the semicolons of the text while it is a CMake list.
string(ASCII 30 rideridu_field_separator)
string(ASCII 31 rideridu_item_separator)
string(ASCII 29 rideridu_semicolon)

# Reads SOURCE into a list of releases, each VERSION, YYYY-MM-DD and the items
# (continuation lines joined by "\n") apart by the separators above. Stops the
# build on a line it does not understand, so a mistyped entry never reaches
# the package.
function(rideridu_read_changelog source out_releases)
  file(READ ${source} text)
  string(REPLACE ";" "${rideridu_semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(releases)
  set(release)
  set(item)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
      if(release)
        list(APPEND releases "${release}${item}")
      endif()
      set(release "${CMAKE_MATCH_1}${rideridu_field_separator}")
      string(APPEND release "${CMAKE_MATCH_2}${rideridu_field_separator}")
      set(item)
    elseif(NOT release)
      # The heading and the notes above the first release.
    elseif(line MATCHES "^- (.+)$")
      if(item)
        string(APPEND release "${item}${rideridu_item_separator}")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(item AND line MATCHES "^  ([^ ].*)$")
      string(APPEND item "\n${CMAKE_MATCH_1}")
    elseif(NOT line STREQUAL "")
      message(FATAL_ERROR "${source}:${line_number}: neither a release "
              "heading (## VERSION (YYYY-MM-DD)), an item (- ...) nor its "
              "continuation (two spaces): ${line}")
    endif()
  endforeach()
  if(release)
    list(APPEND releases "${release}${item}")
  endif()
  if(NOT releases)
    message(FATAL_ERROR "${source}: no release (## VERSION (YYYY-MM-DD))")
  endif()
  set(${out_releases} "${releases}" PARENT_SCOPE)
endfunction()

# The newest release's version and date.
function(rideridu_newest_release source out_version out_date)
  rideridu_read_changelog(${source} releases)
  list(GET releases 0 newest)
  string(REPLACE "${rideridu_field_separator}" ";" fields "${newest}")
  list(GET fields 0 version)
  list(GET fields 1 date)
  set(${out_version} ${version} PARENT_SCOPE)
  set(${out_date} ${date} PARENT_SCOPE)
endfunction()

# A date as Debian's changelog writes it: "Sat, 30 Sep 2023 12:00:00 +0000".
function(rideridu_changelog_date date out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" unused "${date}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # Sakamoto's day of the week, 0 for Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday
       "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000"
      PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  rideridu_read_changelog(${SOURCE} releases)
  set(text)
  foreach(release IN LISTS releases)
    string(REPLACE "${rideridu_field_separator}" ";" fields "${release}")
    list(GET fields 0 version)
    list(GET fields 1 date)
    list(GET fields 2 items)
    string(REPLACE "${rideridu_item_separator}" ";" items "${items}")
    rideridu_changelog_date(${date} stamp)
    string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    foreach(item IN LISTS items)
      string(REPLACE "\n" "\n    " item "  * ${item}")
      # Debian keeps the lines of a change within 80 characters.
      string(REPLACE "\n" ";" item_lines "${item}")
      foreach(line IN LISTS item_lines)
        string(LENGTH "${line}" length)
        if(length GREATER 80)
          message(FATAL_ERROR "${SOURCE}: a line of ${version} is longer "
                  "than 78 characters: ${line}")
        endif()
      endforeach()
      string(APPEND text "${item}\n")
    endforeach()
    string(APPEND text "\n -- ${MAINTAINER}  ${stamp}\n\n")
  endforeach()
  string(REGEX REPLACE "\n\n$" "\n" text "${text}")
  string(REPLACE "${rideridu_semicolon}" ";" text "${text}")
  file(WRITE ${OUTPUT}.txt "${text}")
  execute_process(COMMAND gzip -9nc ${OUTPUT}.txt OUTPUT_FILE ${OUTPUT}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip of ${OUTPUT}.txt failed")
  endif()
endif()
