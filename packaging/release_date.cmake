# TrivektaRfc2822Date(YYYY-MM-DD OUT): the date as a Debian changelog writes it,
# "Tue, 15 Dec 2026 00:00:00 +0000". CMake can format only the current time, so the day of
# the week comes from Zeller's congruence (January and February count as months 13 and 14
# of the year before).
function(TrivektaRfc2822Date date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "release date '${date}' is not YYYY-MM-DD")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")  # "08" is no octal number this way
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(y ${year})
  set(m ${month})
  if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR y "${y} - 1")
  endif()
  # h = 0 for Saturday, 1 for Sunday, ... 6 for Friday.
  math(EXPR h "(${day} + (13 * (${m} + 1)) / 5 + ${y} % 100 + (${y} % 100) / 4 + (${y} / 100) / 4 + 5 * (${y} / 100)) % 7")
  set(weekdays Sat Sun Mon Tue Wed Thu Fri)
  list(GET weekdays ${h} weekday)
  math(EXPR index "${month} - 1")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET months ${index} monthName)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  set(${out} "${weekday}, ${day} ${monthName} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
