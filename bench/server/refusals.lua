-- Shared by the wrk scripts (loaded with dofile): counts the answers that are refusals ("e1" to
-- "e6", whatever their HTTP status) and answers that are not 200, per thread, and prints them
-- with the repeats the script counted, as "refusals N non-200 N repeats N" after wrk's report.
local threads = {}

function setup(thread)
  thread:set("tid", #threads)
  table.insert(threads, thread)
end

refused, repeats = 0, 0

function count_refusal(status, body)
  if status ~= 200 or body:match("^e%d") then refused = refused + 1 end
end

function done(summary, latency, requests)
  local total_refused, total_repeats = 0, 0
  for _, thread in ipairs(threads) do
    total_refused = total_refused + thread:get("refused")
    total_repeats = total_repeats + thread:get("repeats")
  end
  io.write(string.format("refusals %d non-200 %d repeats %d\n", total_refused,
    summary.errors.status, total_repeats))
end
