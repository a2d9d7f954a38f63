<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<!-- The project's own string table; the ids are the program's string ids. -->
<context>
    <name></name>
    <message id="100">
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</translation>
    </message>
    <message id="101">
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message id="102">
        <source>MSM toolbar</source>
        <translation>MSM toolbar</translation>
    </message>
    <message id="104">
        <source>API libraries</source>
        <translation>API libraries</translation>
    </message>
    <message id="105">
        <source>Set cycle time (1~1600) ms</source>
        <translation>Set cycle time (1~1600) ms</translation>
    </message>
    <message id="106">
        <source>Ladder toolbar</source>
        <translation>Ladder toolbar</translation>
    </message>
    <message id="107">
        <source>Dockable panes</source>
        <translation>Dockable panes</translation>
    </message>
    <message id="108">
        <source>Communication monitor</source>
        <translation>Communication monitor</translation>
    </message>
    <message id="112">
        <source>Ladder device toolbar</source>
        <translation>Ladder device toolbar</translation>
    </message>
    <message id="116">
        <source>Normally open,contact A</source>
        <translation>Normally open,contact A</translation>
    </message>
    <message id="117">
        <source>Normally close,contact B</source>
        <translation>Normally close,contact B</translation>
    </message>
    <message id="118">
        <source>Rising-edge trigger switch</source>
        <translation>Rising-edge trigger switch</translation>
    </message>
    <message id="119">
        <source>Falling-edge trigger switch</source>
        <translation>Falling-edge trigger switch</translation>
    </message>
    <message id="120">
        <source>Output coil</source>
        <translation>Output coil</translation>
    </message>
    <message id="121">
        <source>Output inverse coil</source>
        <translation>Output inverse coil</translation>
    </message>
    <message id="33543">
        <source>Set output</source>
        <translation>Set output</translation>
    </message>
    <message id="33544">
        <source>Reset output</source>
        <translation>Reset output</translation>
    </message>
    <message id="33545">
        <source>Rising-edge pulse output</source>
        <translation>Rising-edge pulse output</translation>
    </message>
    <message id="33546">
        <source>Falling-edge pulse output</source>
        <translation>Falling-edge pulse output</translation>
    </message>
    <message id="33547">
        <source>Inverted output</source>
        <translation>Inverted output</translation>
    </message>
    <message id="33551">
        <source>100 ms timer</source>
        <translation>100 ms timer</translation>
    </message>
    <message id="33550">
        <source>10 ms timer</source>
        <translation>10 ms timer</translation>
    </message>
    <message id="33552">
        <source>Up counter</source>
        <translation>Up counter</translation>
    </message>
    <message id="33553">
        <source>Down counter</source>
        <translation>Down counter</translation>
    </message>
    <message id="33554">
        <source>Clock counter</source>
        <translation>Clock counter</translation>
    </message>
    <message id="33748">
        <source>32-bit greater</source>
        <translation>32-bit greater</translation>
    </message>
    <message id="33749">
        <source>32-bit less</source>
        <translation>32-bit less</translation>
    </message>
    <message id="33750">
        <source>32-bit equal</source>
        <translation>32-bit equal</translation>
    </message>
    <message id="33751">
        <source>32-bit not equal</source>
        <translation>32-bit not equal</translation>
    </message>
    <message id="33752">
        <source>32-bit greater or equal</source>
        <translation>32-bit greater or equal</translation>
    </message>
    <message id="33753">
        <source>32-bit less or equal</source>
        <translation>32-bit less or equal</translation>
    </message>
    <message id="122">
        <source>Enter command:</source>
        <translation>Enter command:</translation>
    </message>
    <message id="123">
        <source>Enter comment:</source>
        <translation>Enter comment:</translation>
    </message>
    <message id="124">
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message id="125">
        <source>Customize...</source>
        <translation>Customize...</translation>
    </message>
    <message id="126">
        <source>Same name, different content </source>
        <translation>Same name, different content </translation>
    </message>
    <message id="127">
        <source>The library does not exist or has no such API</source>
        <translation>The library does not exist or has no such API</translation>
    </message>
    <message id="129">
        <source>Switch to edit mode</source>
        <translation>Switch to edit mode</translation>
    </message>
    <message id="131">
        <source>Switch to use mode</source>
        <translation>Switch to use mode</translation>
    </message>
    <message id="132">
        <source>Windows...</source>
        <translation>&amp;Windows...</translation>
    </message>
    <message id="133">
        <source>File name</source>
        <translation>File name</translation>
    </message>
    <message id="134">
        <source>Number of POUs</source>
        <translation>Number of POUs</translation>
    </message>
    <message id="135">
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
    <message id="137">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="144">
        <source>Set cycle time</source>
        <translation>Set cycle time</translation>
    </message>
    <message id="145">
        <source>Global symbols</source>
        <translation>Global symbols</translation>
    </message>
    <message id="146">
        <source>Debug POU</source>
        <translation>Debug POU</translation>
    </message>
    <message id="147">
        <source>Comment table</source>
        <translation>Comment table</translation>
    </message>
    <message id="148">
        <source>Partition sizes</source>
        <translation>Partition sizes</translation>
    </message>
    <message id="149">
        <source>Tasks</source>
        <translation>Tasks</translation>
    </message>
    <message id="150">
        <source>Initial program [Task_0]</source>
        <translation>Initial program [Task_0]</translation>
    </message>
    <message id="151">
        <source>Task_0 [PLC-cyclic</source>
        <translation>Task_0 [PLC-cyclic</translation>
    </message>
    <message id="152">
        <source>Task_1 [Motion-cyclic</source>
        <translation>Task_1 [Motion-cyclic</translation>
    </message>
    <message id="153">
        <source>Task_2 [Motion-cyclic</source>
        <translation>Task_2 [Motion-cyclic</translation>
    </message>
    <message id="154">
        <source>Task_3 [Motion-cyclic</source>
        <translation>Task_3 [Motion-cyclic</translation>
    </message>
    <message id="155">
        <source>Task_1 [Motion-triggered]</source>
        <translation>Task_1 [Motion-triggered]</translation>
    </message>
    <message id="156">
        <source>Task_2 [Motion-triggered]</source>
        <translation>Task_2 [Motion-triggered]</translation>
    </message>
    <message id="158">
        <source>Task_3 [Motion-triggered]</source>
        <translation>Task_3 [Motion-triggered]</translation>
    </message>
    <message id="159">
        <source>Task_background [PLC-background]</source>
        <translation>Task_background [PLC-background]</translation>
    </message>
    <message id="160">
        <source>POUs waiting for a trigger</source>
        <translation>POUs waiting for a trigger</translation>
    </message>
    <message id="161">
        <source>API</source>
        <translation>API</translation>
    </message>
    <message id="162">
        <source>Change to Motion-triggered</source>
        <translation>Change to Motion-triggered</translation>
    </message>
    <message id="163">
        <source>Change to Motion-cyclic</source>
        <translation>Change to Motion-cyclic</translation>
    </message>
    <message id="165">
        <source>Modify</source>
        <translation>Modify</translation>
    </message>
    <message id="166">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="167">
        <source>Program compile failed</source>
        <translation>Program compile failed</translation>
    </message>
    <message id="169">
        <source>The program last edited was not closed normally. Continue the last edit?</source>
        <translation>The program last edited was not closed normally. Continue the last edit?</translation>
    </message>
    <message id="170">
        <source>Fixed address table</source>
        <translation>Fixed address table</translation>
    </message>
    <message id="171">
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message id="172">
        <source>Address</source>
        <translation>Address</translation>
    </message>
    <message id="173">
        <source>Data type</source>
        <translation>Data type</translation>
    </message>
    <message id="177">
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message id="180">
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message id="189">
        <source>Wrong number of input parameters</source>
        <translation>Wrong number of input parameters</translation>
    </message>
    <message id="190">
        <source>Wrong number of output parameters</source>
        <translation>Wrong number of output parameters</translation>
    </message>
    <message id="191">
        <source>Wrong number of in-out parameters</source>
        <translation>Wrong number of in-out parameters</translation>
    </message>
    <message id="192">
        <source>No valid data to write</source>
        <translation>No valid data to write</translation>
    </message>
    <message id="193">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="194">
        <source>Not in edit mode</source>
        <translation>Not in edit mode</translation>
    </message>
    <message id="196">
        <source>Name already used</source>
        <translation>Name already used</translation>
    </message>
    <message id="197">
        <source>Help(Ctrl+H)</source>
        <translation>Help(Ctrl+H)</translation>
    </message>
    <message id="198">
        <source>System objects</source>
        <translation>System objects</translation>
    </message>
    <message id="199">
        <source>This action stops the PLC program. Continue?</source>
        <translation>This action stops the PLC program. Continue?</translation>
    </message>
    <message id="200">
        <source>Actual acceleration/deceleration out of range, download failed</source>
        <translation>Actual acceleration/deceleration out of range, download failed</translation>
    </message>
    <message id="201">
        <source>P2-47=0: Auto resonance suppression - fixed</source>
        <translation>P2-47=0: Auto resonance suppression - fixed</translation>
    </message>
    <message id="202">
        <source>P2-47=1: Auto resonance suppression - fixed after suppression</source>
        <translation>P2-47=1: Auto resonance suppression - fixed after suppression</translation>
    </message>
    <message id="203">
        <source>P2-47=2: Auto resonance suppression - continuous</source>
        <translation>P2-47=2: Auto resonance suppression - continuous</translation>
    </message>
    <message id="204">
        <source>Instruction decoding error</source>
        <translation>Instruction decoding error</translation>
    </message>
    <message id="205">
        <source>Wrong task number</source>
        <translation>Wrong task number</translation>
    </message>
    <message id="206">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="207">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="208">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="209">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="210">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="211">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="212">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="213">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="214">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="215">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="216">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="217">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="218">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="219">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="220">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="221">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="222">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="223">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="224">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="225">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="226">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="227">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="228">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="229">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="230">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="232">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="233">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="234">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="235">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="236">
        <source>Entered Q-STOP</source>
        <translation>Entered Q-STOP</translation>
    </message>
    <message id="237">
        <source>An unknown error occurred</source>
        <translation>An unknown error occurred</translation>
    </message>
    <message id="238">
        <source>Slave</source>
        <translation>Slave</translation>
    </message>
    <message id="239">
        <source>Slave (scan failed)</source>
        <translation>Slave (scan failed)</translation>
    </message>
    <message id="34090">
        <source>Slave (scan cancelled)</source>
        <translation>Slave (scan cancelled)</translation>
    </message>
    <message id="240">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="241">
        <source>The passwords do not match</source>
        <translation>The passwords do not match</translation>
    </message>
    <message id="242">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="243">
        <source>Wrong password, please enter it again!</source>
        <translation>Wrong password, please enter it again!</translation>
    </message>
    <message id="244">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="245">
        <source>Task already running</source>
        <translation>Task already running</translation>
    </message>
    <message id="246">
        <source>Task not running</source>
        <translation>Task not running</translation>
    </message>
    <message id="247">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="248">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="249">
        <source>Scan cycle time-out</source>
        <translation>Scan cycle time-out</translation>
    </message>
    <message id="250">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="251">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="252">
        <source>Task switch or timing error</source>
        <translation>Task switch or timing error</translation>
    </message>
    <message id="253">
        <source>Use the program's default path</source>
        <translation>Use the program's default path</translation>
    </message>
    <message id="254">
        <source>Use a custom path</source>
        <translation>Use a custom path</translation>
    </message>
    <message id="255">
        <source>Search(Ctrl+F)</source>
        <translation>Search(Ctrl+F)</translation>
    </message>
    <message id="256">
        <source>Parameter description</source>
        <translation>Parameter description</translation>
    </message>
    <message id="257">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="258">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="259">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="260">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="261">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="262">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="263">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="264">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="265">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="266">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="267">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="268">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="269">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="270">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="271">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="272">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="273">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="274">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="275">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="276">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="277">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="278">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="279">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="280">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="281">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="282">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="283">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="284">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="285">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="286">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="287">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="288">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="289">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="290">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="291">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="292">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="293">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="294">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="295">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="296">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="297">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="298">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="299">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="300">
        <source>Build</source>
        <translation>Build</translation>
    </message>
    <message id="302">
        <source>API library comparison</source>
        <translation>API library comparison</translation>
    </message>
    <message id="303">
        <source>Library comparison</source>
        <translation>Library comparison</translation>
    </message>
    <message id="304">
        <source>Library A</source>
        <translation>Library A</translation>
    </message>
    <message id="305">
        <source>Ladder</source>
        <translation>Ladder</translation>
    </message>
    <message id="306">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="307">
        <source>Library B</source>
        <translation>Library B</translation>
    </message>
    <message id="308">
        <source>A+</source>
        <translation>A+</translation>
    </message>
    <message id="309">
        <source>B+</source>
        <translation>B+</translation>
    </message>
    <message id="310">
        <source>A_Conflict</source>
        <translation>A_Conflict</translation>
    </message>
    <message id="311">
        <source>B_Conflict</source>
        <translation>B_Conflict</translation>
    </message>
    <message id="33723">
        <source>Compare libraries A and B</source>
        <translation>Compare libraries A and B</translation>
    </message>
    <message id="33720">
        <source>Specify path</source>
        <translation>Specify path</translation>
    </message>
    <message id="33504">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="312">
        <source>Set value</source>
        <translation>Set value</translation>
    </message>
    <message id="313">
        <source>Scope</source>
        <translation>Scope</translation>
    </message>
    <message id="315">
        <source>Parameter editor</source>
        <translation>Parameter editor</translation>
    </message>
    <message id="317">
        <source>E-CAM</source>
        <translation>E-CAM</translation>
    </message>
    <message id="318">
        <source>Status monitor</source>
        <translation>Status monitor</translation>
    </message>
    <message id="319">
        <source>High-speed position capture/compare</source>
        <translation>High-speed position capture/compare</translation>
    </message>
    <message id="320">
        <source>Tuning</source>
        <translation>Tuning</translation>
    </message>
    <message id="376">
        <source>Stack overflow !!</source>
        <translation>Stack overflow !!</translation>
    </message>
    <message id="377">
        <source>Only be Controlled by Master</source>
        <translation>Only be Controlled by Master</translation>
    </message>
    <message id="378">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="379">
        <source>Cmd buffer full when Motion Cmd Run in PLC task </source>
        <translation>Cmd buffer full when Motion Cmd Run in PLC task </translation>
    </message>
    <message id="380">
        <source> IDX not Defined !</source>
        <translation> IDX not Defined !</translation>
    </message>
    <message id="381">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="382">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="383">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="384">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="385">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="386">
        <source>PLC instruction or task error</source>
        <translation>PLC instruction or task error</translation>
    </message>
    <message id="387">
        <source>Comm. Time-Out : 2nd priority ... (Shown by Drv:AL.020)</source>
        <translation>Comm. Time-Out : 2nd priority ... (Shown by Drv:AL.020)</translation>
    </message>
    <message id="443">
        <source>Count references</source>
        <translation>Count references</translation>
    </message>
    <message id="444">
        <source>Hide built-in symbols</source>
        <translation>Hide built-in symbols</translation>
    </message>
    <message id="445">
        <source>Show built-in symbols</source>
        <translation>Show built-in symbols</translation>
    </message>
    <message id="446">
        <source>Local symbols</source>
        <translation>Local symbols</translation>
    </message>
    <message id="447">
        <source>Libraries used by the project conflict with the versions on this system and are marked with *.
The build uses the project's marked libraries.
Saving also keeps the marked libraries.
Right-click a conflicting library to remove the * and use the system's version.</source>
        <translation>Libraries used by the project conflict with the versions on this system and are marked with *.
The build uses the project's marked libraries.
Saving also keeps the marked libraries.
Right-click a conflicting library to remove the * and use the system's version.</translation>
    </message>
    <message id="448">
        <source>Memory access violation</source>
        <translation>Memory access violation</translation>
    </message>
    <message id="449">
        <source>Function tables</source>
        <translation>Function tables</translation>
    </message>
    <message id="451">
        <source>Function table name</source>
        <translation>Function table name</translation>
    </message>
    <message id="453">
        <source>Find variable</source>
        <translation>Find variable</translation>
    </message>
    <message id="454">
        <source>Function list</source>
        <translation>Function list</translation>
    </message>
    <message id="455">
        <source>PR tables</source>
        <translation>PR tables</translation>
    </message>
    <message id="456">
        <source>PR procedure</source>
        <translation>PR procedure</translation>
    </message>
    <message id="457">
        <source>Firmware version</source>
        <translation>Firmware version</translation>
    </message>
    <message id="458">
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message id="459">
        <source>Please restart the drive!</source>
        <translation>Please restart the drive!</translation>
    </message>
    <message id="460">
        <source>Latest news</source>
        <translation>Latest news</translation>
    </message>
    <message id="475">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="476">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="477">
        <source>Parameter error of a built-in macro</source>
        <translation>Parameter error of a built-in macro</translation>
    </message>
    <message id="59393">
        <source>Wrong number of password characters</source>
        <translation>Wrong number of password characters</translation>
    </message>
    <message id="109">
        <source>CPU registers</source>
        <translation>CPU registers</translation>
    </message>
    <message id="110">
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message id="111">
        <source>POU library</source>
        <translation>POU library</translation>
    </message>
    <message id="113">
        <source>Extension library</source>
        <translation>Extension library</translation>
    </message>
    <message id="114">
        <source>Ladder input assistant</source>
        <translation>Ladder input assistant</translation>
    </message>
    <message id="157">
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message id="32830">
        <source>&amp;Compile</source>
        <translation>&amp;Compile</translation>
    </message>
    <message id="32926">
        <source>&amp;Search</source>
        <translation>&amp;Search</translation>
    </message>
    <message id="32955">
        <source>&amp;Project tree</source>
        <translation>&amp;Project tree</translation>
    </message>
    <message id="32956">
        <source>&amp;Output</source>
        <translation>&amp;Output</translation>
    </message>
    <message id="33005">
        <source>Lin&amp;k settings...</source>
        <translation>Lin&amp;k settings...</translation>
    </message>
    <message id="33011">
        <source>&amp;Download</source>
        <translation>&amp;Download</translation>
    </message>
    <message id="33148">
        <source>&amp;Run/Stop</source>
        <translation>&amp;Run/Stop</translation>
    </message>
    <message id="33178">
        <source>CPU &amp;registers</source>
        <translation>CPU &amp;registers</translation>
    </message>
    <message id="33202">
        <source>&amp;Monitor</source>
        <translation>&amp;Monitor</translation>
    </message>
    <message id="33280">
        <source>&amp;Ladder monitor</source>
        <translation>&amp;Ladder monitor</translation>
    </message>
    <message id="33344">
        <source>POU &amp;library</source>
        <translation>POU &amp;library</translation>
    </message>
    <message id="33450">
        <source>&amp;Extension library</source>
        <translation>&amp;Extension library</translation>
    </message>
    <message id="33575">
        <source>Op&amp;tions...</source>
        <translation>Op&amp;tions...</translation>
    </message>
    <message id="33677">
        <source>&amp;Machine key...</source>
        <translation>&amp;Machine key...</translation>
    </message>
    <message id="33710">
        <source>&amp;Write download image...</source>
        <translation>&amp;Write download image...</translation>
    </message>
    <message id="33975">
        <source>&amp;Product page</source>
        <translation>&amp;Product page</translation>
    </message>
    <message id="33976">
        <source>&amp;Software page</source>
        <translation>&amp;Software page</translation>
    </message>
    <message id="34007">
        <source>&amp;Looks</source>
        <translation>Loo&amp;ks</translation>
    </message>
    <message id="34070">
        <source>Classic</source>
        <translation>&amp;Classic</translation>
    </message>
    <message id="34071">
        <source>Flat</source>
        <translation>&amp;Flat</translation>
    </message>
    <message id="34072">
        <source>Native</source>
        <translation>&amp;Native</translation>
    </message>
    <message id="34073">
        <source>Light</source>
        <translation>&amp;Light</translation>
    </message>
    <message id="34074">
        <source>Studio</source>
        <translation>&amp;Studio</translation>
    </message>
    <message id="34075">
        <source>Blue</source>
        <translation>&amp;Blue</translation>
    </message>
    <message id="34076">
        <source>Dark</source>
        <translation>&amp;Dark</translation>
    </message>
    <message id="34077">
        <source>Grey</source>
        <translation>&amp;Grey</translation>
    </message>
    <message id="34078">
        <source>Aqua</source>
        <translation>&amp;Aqua</translation>
    </message>
    <message id="33518">
        <source>Read &amp;image from drive</source>
        <translation>Read &amp;image from drive</translation>
    </message>
    <message id="33538">
        <source>&amp;Online</source>
        <translation>&amp;Online</translation>
    </message>
    <message id="33555">
        <source>Ladder input &amp;assistant</source>
        <translation>Ladder input &amp;assistant</translation>
    </message>
    <message id="33561">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="33564">
        <source>繁體中文</source>
        <translation>繁體中文</translation>
    </message>
    <message id="33565">
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message id="33601">
        <source>De&amp;bug mode</source>
        <translation>De&amp;bug mode</translation>
    </message>
    <message id="33602">
        <source>Co&amp;mpare with drive</source>
        <translation>Co&amp;mpare with drive</translation>
    </message>
    <message id="33663">
        <source>&amp;Default layout</source>
        <translation>&amp;Default layout</translation>
    </message>
    <message id="33667">
        <source>Project &amp;password...</source>
        <translation>Project &amp;password...</translation>
    </message>
    <message id="33669">
        <source>&amp;Commissioning...</source>
        <translation>&amp;Commissioning...</translation>
    </message>
    <message id="33718">
        <source>Library &amp;comparison</source>
        <translation>Library &amp;comparison</translation>
    </message>
    <message id="33915">
        <source>B&amp;urn</source>
        <translation>B&amp;urn</translation>
    </message>
    <message id="33960">
        <source>Download &amp;tool</source>
        <translation>Download &amp;tool</translation>
    </message>
    <message id="33971">
        <source>Motion network &amp;station...</source>
        <translation>Motion network &amp;station...</translation>
    </message>
    <message id="34001">
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message id="34002">
        <source>&amp;Build</source>
        <translation>&amp;Build</translation>
    </message>
    <message id="34003">
        <source>O&amp;nline</source>
        <translation>O&amp;nline</translation>
    </message>
    <message id="34004">
        <source>&amp;Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message id="34010">
        <source>&amp;Full screen</source>
        <translation>&amp;Full screen</translation>
    </message>
    <message id="34000">
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message id="34005">
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message id="34006">
        <source>&amp;Recent Projects</source>
        <translation>&amp;Recent Projects</translation>
    </message>
    <message id="57600">
        <source>&amp;New...</source>
        <translation>&amp;New...</translation>
    </message>
    <message id="57601">
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message id="57603">
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message id="33520">
        <source>Save &amp;As...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message id="33576">
        <source>&amp;Close Project</source>
        <translation>&amp;Close Project</translation>
    </message>
    <message id="57665">
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message id="33935">
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message id="57664">
        <source>&amp;About Movik...</source>
        <translation>&amp;About Movik...</translation>
    </message>
    <message id="34020">
        <source>Select Device</source>
        <translation>Select Device</translation>
    </message>
    <message id="34021">
        <source>Project name</source>
        <translation>Project name</translation>
    </message>
    <message id="34022">
        <source>Device type</source>
        <translation>Device type</translation>
    </message>
    <message id="34024">
        <source>About Movik</source>
        <translation>About Movik</translation>
    </message>
    <message id="34025">
        <source>Version:%1</source>
        <translation>Version:%1</translation>
    </message>
    <message id="34026">
        <source>Release Date:%1</source>
        <translation>Release Date:%1</translation>
    </message>
    <message id="34027">
        <source>Movik Download!</source>
        <translation>Movik Download!</translation>
    </message>
    <message id="34028">
        <source>Quorvel Site</source>
        <translation>Quorvel Site</translation>
    </message>
    <message id="34029">
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message id="34030">
        <source>Save File</source>
        <translation>Save File</translation>
    </message>
    <message id="34031">
        <source>Save Current Project?</source>
        <translation>Save Current Project?</translation>
    </message>
    <message id="34033">
        <source>Project saving complete!</source>
        <translation>Project saving complete!</translation>
    </message>
    <message id="34034">
        <source>Project saving fail!</source>
        <translation>Project saving fail!</translation>
    </message>
    <message id="34035">
        <source>Project autosaved:</source>
        <translation>Project autosaved:</translation>
    </message>
    <message id="34036">
        <source>Project autosave failed:</source>
        <translation>Project autosave failed:</translation>
    </message>
    <message id="34037">
        <source>Project autosave failed: see the output list</source>
        <translation>Project autosave failed: see the output list</translation>
    </message>
    <message id="34038">
        <source>%1 is not a project file (*.qpf): it was not opened.</source>
        <translation>%1 is not a project file (*.qpf): it was not opened.</translation>
    </message>
    <message id="34039">
        <source>The project %1 could not be opened:
%2</source>
        <translation>The project %1 could not be opened:
%2</translation>
    </message>
    <message id="34040">
        <source>The download tool %1 is not installed.</source>
        <translation>The download tool %1 is not installed.</translation>
    </message>
    <message id="34041">
        <source>The help file %1 is not installed.</source>
        <translation>The help file %1 is not installed.</translation>
    </message>
    <message id="34042">
        <source>Full screen: Alt+Enter returns to the window</source>
        <translation>Full screen: Alt+Enter returns to the window</translation>
    </message>
    <message id="34043">
        <source>No project is open: File &gt; New (Ctrl+N) or File &gt; Open (Ctrl+O)</source>
        <translation>No project is open: File &gt; New (Ctrl+N) or File &gt; Open (Ctrl+O)</translation>
    </message>
    <message id="34044">
        <source>The instruction help is not installed with this program.</source>
        <translation>The instruction help is not installed with this program.</translation>
    </message>
    <message id="34045">
        <source>The parameter descriptions are not installed with this program.</source>
        <translation>The parameter descriptions are not installed with this program.</translation>
    </message>
    <message id="34046">
        <source>No news: this installation has no news page.</source>
        <translation>No news: this installation has no news page.</translation>
    </message>
    <message id="34047">
        <source>Online: %1, station %2</source>
        <translation>Online: %1, station %2</translation>
    </message>
    <message id="34048">
        <source>Not online: %1</source>
        <translation>Not online: %1</translation>
    </message>
    <message id="34049">
        <source>The path %1 names no folder and file: nothing was saved.</source>
        <translation>The path %1 names no folder and file: nothing was saved.</translation>
    </message>
    <message id="34050">
        <source>Communication Setting</source>
        <translation>Communication Setting</translation>
    </message>
    <message id="34051">
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message id="34052">
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message id="34053">
        <source>Baud rate</source>
        <translation>Baud rate</translation>
    </message>
    <message id="34054">
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message id="34055">
        <source>Connector</source>
        <translation>Connector</translation>
    </message>
    <message id="34056">
        <source>Auto Detect</source>
        <translation>Auto Detect</translation>
    </message>
    <message id="34057">
        <source>Detect This Port</source>
        <translation>Detect This Port</translation>
    </message>
    <message id="34058">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="34059">
        <source>The station must lie within 1~127 (0x01~0x7F).</source>
        <translation>The station must lie within 1~127 (0x01~0x7F).</translation>
    </message>
    <message id="34060">
        <source>There is no port %1.</source>
        <translation>There is no port %1.</translation>
    </message>
    <message id="34061">
        <source>&amp;Copy</source>
        <translation>&amp;Copy</translation>
    </message>
    <message id="34062">
        <source>C&amp;lear</source>
        <translation>C&amp;lear</translation>
    </message>
    <message id="34063">
        <source>&amp;Hide</source>
        <translation>&amp;Hide</translation>
    </message>
    <message id="34064">
        <source>untitled</source>
        <translation>untitled</translation>
    </message>
    <message id="33150">
        <source>Hold task 0</source>
        <translation>Hold task 0</translation>
    </message>
    <message id="33151">
        <source>Hold task 1</source>
        <translation>Hold task 1</translation>
    </message>
    <message id="33152">
        <source>Hold task 2</source>
        <translation>Hold task 2</translation>
    </message>
    <message id="33153">
        <source>Hold task 3</source>
        <translation>Hold task 3</translation>
    </message>
    <message id="33170">
        <source>Hold the background task</source>
        <translation>Hold the background task</translation>
    </message>
    <message id="33174">
        <source>Refresh once</source>
        <translation>Refresh once</translation>
    </message>
    <message id="33175">
        <source>Continuous refresh</source>
        <translation>Continuous refresh</translation>
    </message>
    <message id="33177">
        <source>Single ste&amp;p</source>
        <translation>Single ste&amp;p</translation>
    </message>
    <message id="33203">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="33204">
        <source>Continuous refresh</source>
        <translation>Continuous refresh</translation>
    </message>
    <message id="33212">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="33213">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="33600">
        <source>Step ov&amp;er</source>
        <translation>Step ov&amp;er</translation>
    </message>
    <message id="33603">
        <source>&amp;Go to breakpoint</source>
        <translation>&amp;Go to breakpoint</translation>
    </message>
    <message id="33647">
        <source>All registers in hexadecimal</source>
        <translation>All registers in hexadecimal</translation>
    </message>
    <message id="33648">
        <source>All registers in decimal</source>
        <translation>All registers in decimal</translation>
    </message>
    <message id="33766">
        <source>Clear all</source>
        <translation>Clear all</translation>
    </message>
    <message id="375">
        <source>Add watch</source>
        <translation>Add watch</translation>
    </message>
    <message id="34190">
        <source>Application instruction</source>
        <translation>Application instruction</translation>
    </message>
    <message id="34191">
        <source>&amp;Application instruction:</source>
        <translation>&amp;Application instruction:</translation>
    </message>
    <message id="34192">
        <source>Operand &amp;1:</source>
        <translation>Operand &amp;1:</translation>
    </message>
    <message id="34193">
        <source>Operand &amp;2:</source>
        <translation>Operand &amp;2:</translation>
    </message>
    <message id="60000">
        <source>Go to line</source>
        <translation>Go to line</translation>
    </message>
    <message id="60001">
        <source>Line number (0 - %1):</source>
        <translation>Line number (0 - %1):</translation>
    </message>
    <message id="60002">
        <source> (%1 words; the program area holds %2 words)</source>
        <translation> (%1 words; the program area holds %2 words)</translation>
    <message id="60200">
        <source>The library is already in this folder: nothing was exported.</source>
        <translation>The library is already in this folder: nothing was exported.</translation>
    </message>
    <message id="60205">
        <source>%1: the program is too long: %2 lines of code with this POU (%3 its own), at most %4 lines allowed.</source>
        <translation>%1: the program is too long: %2 lines of code with this POU (%3 its own), at most %4 lines allowed.</translation>
    </message>
    <message id="60202">
        <source>Line %1: %2
%3 variables before it were taken (%4 already present were skipped); line %1 and the lines after it were not.</source>
        <translation>Line %1: %2
%3 variables before it were taken (%4 already present were skipped); line %1 and the lines after it were not.</translation>
    </message>
    <message id="60203">
        <source>Reading the variable file %1...</source>
        <translation>Reading the variable file %1...</translation>
    </message>
    <message id="60204">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="60201">
        <source>The POU name "%1" in %2 is refused: %3
Nothing was imported.</source>
        <translation>The POU name "%1" in %2 is refused: %3
Nothing was imported.</translation>
    <message id="60400">
        <source>The drive did not confirm the step (%1) and did not do it: task %2 is still at PC %3, %4.</source>
        <translation>The drive did not confirm the step (%1) and did not do it: task %2 is still at PC %3, %4.</translation>
    </message>
    <message id="60401">
        <source>The drive did not confirm the step (%1), but did it: task %2 is now at PC %3, %4.</source>
        <translation>The drive did not confirm the step (%1), but did it: task %2 is now at PC %3, %4.</translation>
    </message>
    <message id="60402">
        <source>The drive did not confirm the step (%1) and does not answer now: whether task %2 stepped is not known.</source>
        <translation>The drive did not confirm the step (%1) and does not answer now: whether task %2 stepped is not known.</translation>
    </message>
    <message id="60403">
        <source>held</source>
        <translation>held</translation>
    </message>
    <message id="60404">
        <source>not held</source>
        <translation>not held</translation>
    </message>
    <message id="60405">
        <source>Task %1 stepped to PC %2, which is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</source>
        <translation>Task %1 stepped to PC %2, which is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</translation>
    </message>
    <message id="60420">
        <source>%1 is outside %2, which holds %3 to %4.</source>
        <translation>%1 is outside %2, which holds %3 to %4.</translation>
    </message>
    <message id="60421">
        <source>Only a row of one raw word can be set (this row has %1).</source>
        <translation>Only a row of one raw word can be set (this row has %1).</translation>
    </message>
    <message id="60422">
        <source>%1 is no raw word: type four hexadecimal digits, 0000 to FFFF.</source>
        <translation>%1 is no raw word: type four hexadecimal digits, 0000 to FFFF.</translation>
    </message>
    <message id="60423">
        <source>%1 is no INT value: type a whole number from %2 to %3.</source>
        <translation>%1 is no INT value: type a whole number from %2 to %3.</translation>
    </message>
    <message id="60424">
        <source>%1 is no DINT value: type a whole number from %2 to %3.</source>
        <translation>%1 is no DINT value: type a whole number from %2 to %3.</translation>
    </message>
    <message id="60425">
        <source>%1 is no REAL48 value: type a number such as 2.5 or -1E3.</source>
        <translation>%1 is no REAL48 value: type a number such as 2.5 or -1E3.</translation>
    </message>
    <message id="60426">
        <source>A row of type %1 cannot be set.</source>
        <translation>A row of type %1 cannot be set.</translation>
    </message>
    <message id="60427">
        <source>%1 rows cannot be added at once: the count must be 0 to %2.</source>
        <translation>%1 rows cannot be added at once: the count must be 0 to %2.</translation>
    </message>
    <message id="60430">
        <source>Words %1 to %2 are beyond the %3 words of area %4 of the drive.</source>
        <translation>Words %1 to %2 are beyond the %3 words of area %4 of the drive.</translation>
    </message>
    <message id="60440">
        <source>The servo of axis %1 could not be switched off (%2)!</source>
        <translation>The servo of axis %1 could not be switched off (%2)!</translation>
    </message>
    <message id="60441">
        <source>Keep the panel open and try again?</source>
        <translation>Keep the panel open and try again?</translation>
    </message>
    <message id="60460">
        <source>The drive stopped answering (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>The drive stopped answering (%1). Movik is offline; the values shown are the last ones read, not current.</translation>
    </message>
    <message id="60461">
        <source>the port failed</source>
        <translation>the port failed</translation>
    </message>
    <message id="60462">
        <source>The drive stopped answering during the download (%1). Movik is offline.</source>
        <translation>The drive stopped answering during the download (%1). Movik is offline.</translation>
    </message>
    <message id="60463">
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message id="60464">
        <source>Not current: the drive is offline.</source>
        <translation>Not current: the drive is offline.</translation>
    </message>
    <message id="60470">
        <source>No drive answers as station %1 on %2. The drive found there answers as station %3.
Use station %3?</source>
        <translation>No drive answers as station %1 on %2. The drive found there answers as station %3.
Use station %3?</translation>
    </message>
    <message id="60471">
        <source>(%1 does not exist)</source>
        <translation>(%1 does not exist)</translation>
    </message>
    <message id="60472">
        <source>The path %1 of COM%2 does not exist. Keep it anyway?</source>
        <translation>The path %1 of COM%2 does not exist. Keep it anyway?</translation>
    <message id="60600">
        <source>The memory partition cannot change while the drive runs the program: stop it first.</source>
        <translation>The memory partition cannot change while the drive runs the program: stop it first.</translation>
    </message>
    <message id="60601">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="60602">
        <source>Companion programs</source>
        <translation>Companion programs</translation>
    </message>
    <message id="60603">
        <source>Drive configuration tool:</source>
        <translation>Drive configuration tool:</translation>
    </message>
    <message id="60604">
        <source>Operator-panel editor:</source>
        <translation>Operator-panel editor:</translation>
    </message>
    <message id="60605">
        <source>Browse...</source>
        <translation>Browse...</translation>
    </message>
</context>
</TS>
