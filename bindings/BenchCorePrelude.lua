-- Global helpers for GUI scripts that take names or objects and work on the
-- GUI's elements (through project) as on the engine's objects (through
-- flowMgr). They keep their working values in the globals prop, ret and fmgr.

local function isGuiBlock(value)
    return swig_type(value) == "Bench::FilterElement *"
end

local function isGuiPanel(value)
    return swig_type(value) == "Bench::PanelElement *"
end

local function isCoreBlock(value)
    return swig_type(value) == "Weft::Core::Filter *"
end

local function slideOf(sSlide)
    if type(sSlide) == "string" then
        return project:getSlide(sSlide)
    end
    return sSlide
end

local function flowOf(filterMgr)
    if type(filterMgr) == "string" then
        return project:getFilterManager(filterMgr)
    end
    return filterMgr
end

local function coreFlowOf(filterMgr)
    if type(filterMgr) == "string" then
        return flowMgr:getFilterManager(filterMgr)
    end
    return filterMgr
end

function removePanel(sName, sSlide)
    local panel = sName
    if type(sName) == "string" then
        panel = project:getPanel(sName)
    end
    if sSlide == nil then
        project:removePanel(panel)
    else
        slideOf(sSlide):removePanel(panel)
    end
    return true
end

function getPanel(sName, sSlide)
    if type(sName) ~= "string" then
        return sName
    end
    if sSlide == nil then
        return project:getPanel(sName)
    end
    return slideOf(sSlide):getPanel(sName)
end

function removeFilter(sName, filterMgr)
    local flow = flowOf(filterMgr)
    local block = sName
    if type(sName) == "string" then
        block = flow:getFilter(sName)
    end
    flow:removeFilter(block)
    return true
end

function getFilter(sName, filterMgr)
    if type(sName) ~= "string" then
        return sName
    end
    return flowOf(filterMgr):getFilter(sName)
end

function getCoreFilter(sName, filterMgr)
    if type(sName) ~= "string" then
        return sName
    end
    return coreFlowOf(filterMgr):getFilter(sName)
end

-- link: true to link, false to unlink.
local function changeLink(output, outputPinName, input, inputPinName, link)
    if type(outputPinName) ~= "string" or type(inputPinName) ~= "string" then
        return false
    end
    if isGuiBlock(output) and isGuiBlock(input) then
        ret = input:getInputPin(inputPinName)
        if link then
            ret:attachPin(output:getOutputPin(outputPinName))
        else
            ret:detachPin(output:getOutputPin(outputPinName))
        end
        return true
    end
    if isCoreBlock(output) and isCoreBlock(input) then
        ret = output:getOutputPin(outputPinName)
        if link then
            ret:addTarget(input:getInputPin(inputPinName))
        else
            ret:removeTarget(input:getInputPin(inputPinName))
        end
        return true
    end
    print(swig_type(output))
    print(swig_type(input))
    return false
end

function createLink(output, outputPinName, input, inputPinName)
    return changeLink(output, outputPinName, input, inputPinName, true)
end

function removeLink(output, outputPinName, input, inputPinName)
    return changeLink(output, outputPinName, input, inputPinName, false)
end

local function detachPin(block, pinName, getter)
    if type(pinName) ~= "string" then
        return false
    end
    if isGuiBlock(block) then
        block[getter](block, pinName):detachPins()
        return true
    end
    if isCoreBlock(block) then
        block[getter](block, pinName):detach()
        return true
    end
    print(swig_type(block))
    return false
end

function detachInputPin(input, inputPinName)
    return detachPin(input, inputPinName, "getInputPin")
end

function detachOutputPin(output, outputPinName)
    return detachPin(output, outputPinName, "getOutputPin")
end

-- Sets the global prop to the named property of a GUI block, a GUI panel
-- (when panels are accepted) or an engine block; false when refused.
local function findProperty(element, sName, panels)
    if type(sName) ~= "string" then
        return false
    end
    if isGuiBlock(element) or (panels and isGuiPanel(element)) then
        prop = element:getPropertyBag():get(sName)
    elseif isCoreBlock(element) then
        prop = element:properties(sName)
    else
        print(swig_type(element))
        return false
    end
    return prop:getIsWritable()
end

local function afterGuiChange(element)
    if isGuiBlock(element) or isGuiPanel(element) then
        element:synchronizeProperties()
    end
end

function setProperty(element, sName, sValue, isDouble)
    if not findProperty(element, sName, true) then
        return false
    end
    if isDouble then
        ret = prop:setDouble(sValue)
    elseif type(sValue) == "string" then
        ret = prop:deSerialize(sValue)
    else
        ret = prop:set(sValue)
    end
    afterGuiChange(element)
    return ret
end

function setEnumProperty(element, sName, sValue)
    if not findProperty(element, sName, false) then
        return false
    end
    ret = prop:deSerialize(sValue)
    afterGuiChange(element)
    return ret
end

function executeProperty(element, sName)
    if not findProperty(element, sName, false) then
        return false
    end
    prop:set()
    afterGuiChange(element)
    return true
end

function startFilterManager(filterMgr)
    flowOf(filterMgr):setStarted(true)
    return true
end

function startCoreFilterManager(filterMgr)
    coreFlowOf(filterMgr):start()
    return true
end

function stopFilterManager(filterMgr)
    flowOf(filterMgr):setStarted(false)
    return true
end

function stopCoreFilterManager(filterMgr)
    coreFlowOf(filterMgr):stop()
    return true
end

function getFilterManager(sName)
    return project:getFilterManager(sName)
end

function getCoreFilterManager(sName)
    return flowMgr:getFilterManager(sName)
end

function createFilterManager(sName)
    if type(sName) ~= "string" then
        return nil
    end
    fmgr = project:createFilterManager(sName)
    return fmgr
end

function removeFilterManager(sName)
    project:removeFilterManager(flowOf(sName))
    return true
end

CvxMatrixXd = BenchCore.Matrix
