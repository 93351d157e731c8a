-- wrk script: POSTs the form body given after "--" to the URL, as the game does; without a body
-- it GETs the URL. Counts the refusals (refusals.lua).
dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "refusals.lua")
local body

function init(args)
  body = args[1]
end

function request()
  if body == nil or body == "" then
    return wrk.format("GET")
  end
  return wrk.format("POST", nil, { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end

function response(status, headers, answer)
  count_refusal(status, answer)
end
